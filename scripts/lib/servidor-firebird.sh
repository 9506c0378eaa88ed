# A Firebird server of a script's own, sourced by the scripts that need one
# (scripts/test, scripts/servidor-ocioso): started on a free local port in
# the server's default mode (one process for every connection, as the
# package installs it), with a throwaway configuration and security
# database, and stopped with para_servidor.
#
#   inicia_servidor   starts it; sets servidor_pid, servidor_porta,
#                     servidor_pasta and exports MORVALINE_SERVIDOR=localhost/PORT
#   para_servidor     stops it and deletes its folder
#   servidor_no_ar    true while its process is alive
#
# SYSDBA's password is MORVALINE_SENHA_BANCO_1 (solveringa7 unless given).

servidor_pasta=""
servidor_pid=""
servidor_porta=""
servidor_senha="${MORVALINE_SENHA_BANCO_1:-solveringa7}"

porta_livre() {
  python3 - 2>/dev/null <<'PY' || echo $((30000 + RANDOM % 20000))
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
PY
}

servidor_no_ar() {
  [ -n "$servidor_pid" ] && kill -0 "$servidor_pid" 2>/dev/null
}

para_servidor() {
  if servidor_no_ar; then
    kill "$servidor_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$servidor_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$servidor_pid" 2>/dev/null || true
  fi
  servidor_pid=""
  if [ -n "$servidor_pasta" ]; then rm -rf "$servidor_pasta"; fi
  servidor_pasta=""
}

inicia_servidor() {
  local raiz=/usr/lib/x86_64-linux-gnu/firebird/3.0
  [ -d "$raiz" ] || raiz=$(dirname "$(dpkg -L firebird3.0-common 2>/dev/null | grep '/firebird.msg$' | head -1)")
  servidor_pasta=$(mktemp -d "${TMPDIR:-/tmp}/morvaline-servidor.XXXXXX")
  servidor_porta=$(porta_livre)
  cat >"$servidor_pasta/firebird.conf" <<CONF
RemoteServicePort = $servidor_porta
RemoteBindAddress = localhost
SecurityDatabase = $servidor_pasta/security3.fdb
UdfAccess = None
CONF
  cp /etc/firebird/3.0/plugins.conf "$servidor_pasta/" 2>/dev/null || touch "$servidor_pasta/plugins.conf"
  touch "$servidor_pasta/databases.conf"
  ln -s "$raiz/firebird.msg" "$servidor_pasta/firebird.msg"
  # The security database, made embedded with this configuration, holding SYSDBA.
  (cd "$servidor_pasta" && FIREBIRD="$servidor_pasta" isql-fb -q >"$servidor_pasta/isql.log" 2>&1 <<SQL
create database '$servidor_pasta/security3.fdb' user 'SYSDBA';
create user SYSDBA password '$servidor_senha' using plugin Srp;
commit;
quit;
SQL
  ) || { echo "could not make the server's security database:"; cat "$servidor_pasta/isql.log"; return 1; }
  FIREBIRD="$servidor_pasta" setsid /usr/sbin/firebird >"$servidor_pasta/servidor.log" 2>&1 </dev/null &
  servidor_pid=$!
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$servidor_porta") 2>/dev/null; then
      export MORVALINE_SERVIDOR="localhost/$servidor_porta"
      return 0
    fi
    servidor_no_ar || break
    sleep 0.1
  done
  echo "the Firebird server did not start:"; cat "$servidor_pasta/servidor.log" "$servidor_pasta/firebird.log" 2>/dev/null
  return 1
}
