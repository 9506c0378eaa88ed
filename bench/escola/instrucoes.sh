#!/bin/sh
# The instructions one operation of the school benchmark takes, against its
# equivalent statement and its plain join, each alone in a fresh process
# (escola --frio) under callgrind, counting only what the wall time of that
# run covers: the operation's run, or the statement's prepare, execute and
# fetch. Instructions do not move with the machine's load, as wall times do;
# the engine is embedded, so its work is counted with the program's.
#   instrucoes.sh ESCOLA SCHOOL.fdb STUDENTS "operation name" [SEED]
# ESCOLA is the benchmark (build/bench/escola), SCHOOL.fdb a school built by
# gera_escola with STUDENTS (and SEED); each run works on a copy of it.
# Prints one line per run ("operacao 123456789") and the ratios; exits 1
# when a run failed.
escola="$1"
escolaFdb="$2"
alunos="$3"
nome="$4"
semente="${5:-17}"
if [ -z "$nome" ] || [ ! -x "$escola" ] || [ ! -f "$escolaFdb" ]; then
  echo "usage: instrucoes.sh ESCOLA SCHOOL.fdb STUDENTS \"operation name\" [SEED]" >&2
  exit 2
fi
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
conta() {
  # $1: operacao, equivalente or juncao
  case "$1" in
    operacao) funcao='*executaAOperacao*' ;;
    *) funcao='*Equivalente*' ;;
  esac
  cp "$escolaFdb" "$pasta/escola.fdb" || return 1
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect="$funcao" \
    --callgrind-out-file="$pasta/callgrind.out" "$escola" --banco "$pasta/escola.fdb" --alunos "$alunos" \
    --semente "$semente" --so "$nome" --frio "$1" >"$pasta/saida" 2>"$pasta/erros"
  codigo=$?
  total=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$pasta/erros")
  rm -f "$pasta/escola.fdb" "$pasta/callgrind.out"
  if [ "$codigo" -ne 0 ] || [ -z "$total" ]; then
    grep -v '^==' "$pasta/erros" >&2
    return 1
  fi
  echo "$total"
}
operacao=$(conta operacao) || { echo "$nome: the operation failed" >&2; exit 1; }
equivalente=$(conta equivalente) || { echo "$nome: its equivalent failed" >&2; exit 1; }
echo "operacao $operacao"
echo "equivalente $equivalente"
awk -v o="$operacao" -v e="$equivalente" 'BEGIN { printf "ratio to its statement %.2f\n", o / e }'
# A plain join only where the operation has one (the escola run says so).
if juncao=$(conta juncao 2>/dev/null); then
  echo "juncao $juncao"
  awk -v o="$operacao" -v j="$juncao" 'BEGIN { printf "ratio to the plain join %.2f\n", o / j }'
fi
exit 0
