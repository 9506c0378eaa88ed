#pragma once
#include "masterdata/CadastroDeAlunos.h"

class QComboBox;

namespace masterdata {

class TelaDoAluno;

// The operations list of the student windows ("Opções" and "Editar"): each
// item opens another window for the student on screen, by class name through
// the window registry; an item whose window is not in this program is listed
// and disabled.
void preencheOperacoes(QComboBox* lista, Edicao edicao);
void executaOperacao(TelaDoAluno& aluno, int indice);

}  // namespace masterdata
