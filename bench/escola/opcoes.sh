#!/bin/sh
# The school benchmark's options, each case checked before any school is
# built: --help prints the options and succeeds; an unknown option, an option
# without its value and a bad value say so and exit 2.
#   opcoes.sh PATH_OF_ESCOLA
escola="$1"
falhas=0
confere() {
  esperado="$1"
  shift
  saida=$("$escola" "$@" 2>&1)
  codigo=$?
  if [ "$codigo" -ne "$esperado" ] || ! printf '%s\n' "$saida" | grep -q '^usage: escola'; then
    echo "escola $*: exit $codigo (expected $esperado), output:"
    printf '%s\n' "$saida"
    falhas=$((falhas + 1))
  fi
}
confere 0 --help
confere 0 -h
confere 2 --desconhecida
confere 2 --alunos
confere 2 --alunos zero
confere 2 --alunos 0
confere 2 --semente -
confere 2 --frio
confere 2 --frio quente
confere 2 --frio juncoes
confere 2 --unidades 3
confere 2 --unidades
exit "$falhas"
