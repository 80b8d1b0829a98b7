# Sourced by the game's shell tests. wait_for_line FILE PATTERN PID WHAT: waits until FILE has a
# line matching PATTERN, or fails with a message when process PID ends first or 50 s pass (a bound
# that only stops a broken start from hanging the test; nothing is measured).
wait_for_line() {
  tries=0
  until grep -q "$2" "$1"; do
    if ! kill -0 "$3" 2>/dev/null; then
      echo "$4 ended before it was ready:"
      cat "$1"
      return 1
    fi
    tries=$((tries + 1))
    if [ "$tries" -gt 500 ]; then
      echo "$4 was never ready"
      return 1
    fi
    sleep 0.1
  done
}
