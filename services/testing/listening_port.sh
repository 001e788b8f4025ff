# Sourced by the scripts that start leapgrid-services on free ports.
# listening_port LOG NAME: waits up to 10 s for the line "NAME listening on
# http://127.0.0.1:PORT" in LOG and prints PORT; fails when none comes.
listening_port() {
  local port
  for _ in $(seq 100); do
    port=$(sed -n "s#.*$2 listening on http://127.0.0.1:\([0-9]*\).*#\1#p" "$1")
    if [ -n "$port" ]; then
      echo "$port"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
