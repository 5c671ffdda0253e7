#!/usr/bin/env bash
# The harness itself: sessions started one right after another each come up
# on a tmux server and socket of their own (a server started on the socket
# of one still going down can fail to start), the server before is gone soon
# after, and a script leaves neither a server nor a socket file behind.
# usage: harness_sessions_test.sh PATH-TO-MRV (not used)
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

server_pid() { _e2e_tmux display-message -p '#{pid}' 2>/dev/null; }
ended() {  # PID...: none of them runs
  local pid
  for pid in "$@"; do e2e_gone "$pid" || return 1; done
  return 0
}

# A server told to end takes a while to go (about 2 s here), which is the
# window a new server on the same socket would meet it in.
previous_socket="" previous_pid="" earlier=()
for i in 1 2 3 4 5; do
  e2e_start -- echo "session $i is up"
  e2e_wait_text "session $i is up" 5 || break
  pid="$(server_pid)"
  if [ -n "$previous_pid" ]; then
    e2e_check "session $i: a socket of its own" "$([ "$E2E_SOCKET" != "$previous_socket" ] && echo own)" own
    e2e_check "session $i: a server of its own" "$([ "$pid" != "$previous_pid" ] && echo own)" own
    earlier+=("$previous_pid")
  fi
  previous_socket="$E2E_SOCKET" previous_pid="$pid"
done
_e2e_until 10 ended "${earlier[@]}" || e2e_fail "servers of earlier sessions still run: ${earlier[*]}"

# A script that sourced the harness and started a session: after it ends,
# its server is gone and so is every socket file it made.
left="$(bash -c '. "$1/lib.sh"
  e2e_start -- echo first; e2e_wait_text first 5 >/dev/null
  e2e_start -- echo second; e2e_wait_text second 5 >/dev/null
  echo "$(_e2e_tmux display-message -p "#{pid}") ${_E2E_SOCKET_FILES[*]}"' _ "$(dirname "${BASH_SOURCE[0]}")")"
read -r child_pid child_sockets <<<"$left"
if [ -z "$child_pid" ] || [ -z "$child_sockets" ]; then
  e2e_fail "the inner script did not start its sessions: '$left'"
else
  _e2e_until 10 ended "$child_pid" || e2e_fail "the inner script's server $child_pid still runs"
  for socket in $child_sockets; do
    e2e_check "socket file $socket removed" "$([ -e "$socket" ] && echo left || echo gone)" gone
  done
fi

e2e_finish "harness sessions"
