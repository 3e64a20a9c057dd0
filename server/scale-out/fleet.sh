# The fleet in miniature, for ./run and ./soak (sourced, not run): one throwaway PostgreSQL,
# two drillstone-server processes sharing it, nginx in front, all in one temporary folder
# that is removed on any exit. Expects $here (this folder) and $server_bin.
#   fleet_start                 PostgreSQL, both servers, nginx; sets $dsn, $ports, $base
#   fleet_kill_server I         SIGKILL to server I (1 or 2)
#   fleet_start_server I        server I again, on its old port
#   fleet_stop_server I         SIGTERM to server I; fails unless it exits 0
#   fleet_postgres kill|restart

[ -x "$server_bin" ] || { echo "fleet: no server binary at $server_bin" >&2; exit 1; }
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "fleet: nginx is missing (bash scripts/setup)" >&2; exit 1; }
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

work=$(mktemp -d /tmp/drillstone-fleet.XXXXXX)
server_pids=("" "")
ports=("" "")
nginx_pid=
other_pids=()  # the caller's own processes, stopped first
report_rate=${report_rate:-6000r/m}
report_burst=${report_burst:-1000}
# Every client reaches the servers from nginx's address: the per-address limits are nginx's.
server_flags=${server_flags:---max-connections-per-address 0 --reports-per-minute 0}

fleet_cleanup() {
  local code=$?
  local pid
  for pid in "${other_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true; done
  if [ -n "$nginx_pid" ]; then kill -QUIT "$nginx_pid" 2>/dev/null || true; fi
  for pid in "${server_pids[@]}" $nginx_pid; do [ -n "$pid" ] && wait "$pid" 2>/dev/null || true; done
  bash "$here/throwaway-postgres" stop "$work/pg" || true
  if [ "$code" -ne 0 ]; then
    echo "fleet: FAILED; the servers' and nginx's logs:" >&2
    tail -n 20 "$work"/server*.err "$work"/nginx/error.log >&2 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$code"
}
trap fleet_cleanup EXIT
trap 'exit 130' INT TERM

fail() { echo "$(basename "$0"): $*" >&2; exit 1; }

# The first line of a server's standard output is its port.
wait_for_port() {
  local file=$1 pid=$2
  for _ in $(seq 1 200); do
    if [ -s "$file" ]; then head -n 1 "$file"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

fleet_start_server() {
  local i=$1 slot=$(($1 - 1))
  # shellcheck disable=SC2086 # the flags are words
  "$server_bin" --port "${ports[$slot]:-0}" --db "$dsn" --data-dir "$work/data$i" --log-level warn $server_flags \
    >"$work/server$i.out" 2>>"$work/server$i.err" &
  server_pids[$slot]=$!
  ports[$slot]=$(wait_for_port "$work/server$i.out" "${server_pids[$slot]}") || fail "server $i did not start"
}

fleet_kill_server() {
  local slot=$(($1 - 1))
  kill -KILL "${server_pids[$slot]}"
  wait "${server_pids[$slot]}" 2>/dev/null || true
  server_pids[$slot]=
}

fleet_stop_server() {
  local slot=$(($1 - 1))
  kill -TERM "${server_pids[$slot]}"
  wait "${server_pids[$slot]}" || fail "server $1 did not stop cleanly on SIGTERM"
  server_pids[$slot]=
}

fleet_postgres() { bash "$here/throwaway-postgres" "$1" "$work/pg"; }

fleet_start() {
  dsn=$(bash "$here/throwaway-postgres" start "$work/pg")
  fleet_start_server 1
  fleet_start_server 2
  echo "fleet: servers on ports ${ports[*]}, PostgreSQL at ${dsn#*@}"
  mkdir -p "$work/nginx/temp"
  local attempt front
  for attempt in $(seq 1 20); do
    front=$((20000 + RANDOM % 40000))
    sed -e "s|@PREFIX@|$work/nginx|g" -e "s|@PORT@|$front|g" -e "s|@SERVER1@|127.0.0.1:${ports[0]}|g" \
      -e "s|@SERVER2@|127.0.0.1:${ports[1]}|g" -e "s|@REPORT_RATE@|$report_rate|g" -e "s|@REPORT_BURST@|$report_burst|g" \
      "$here/nginx.conf.in" >"$work/nginx/nginx.conf"
    "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
    nginx_pid=$!
    for _ in $(seq 1 100); do
      curl -s -o /dev/null "http://127.0.0.1:$front/health" && break
      kill -0 "$nginx_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$nginx_pid" 2>/dev/null && break  # else the port was taken: try another
    wait "$nginx_pid" 2>/dev/null || true
    nginx_pid=
  done
  [ -n "$nginx_pid" ] || fail "nginx did not start"
  base="http://127.0.0.1:$front"
  echo "fleet: nginx on port $front"
}
