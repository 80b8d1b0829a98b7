#!/bin/sh
# What ./test, ./play and scripts/install-deps.sh decide on a machine, run with stand-in commands on
# a PATH of their own: who runs apt-get (root itself, anyone else through sudo, which drops the
# environment as the real one does), the one line a user without sudo gets, and no apt-get at all
# when nothing is missing. Nothing is installed or built: apt-get, sudo, id, dpkg-query and make
# are stand-ins that write what they were asked into a log.
# Usage: install_decisions.sh REPO_TOP
# The stand-ins' bodies are single-quoted on purpose: they expand when a stand-in runs, not here.
# shellcheck disable=SC2016
top=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# The real tools the scripts use besides the stand-ins; nothing else is on their PATH, so a sudo
# or apt-get of this machine is never found.
mkdir "$work/tools"
for tool in sh bash env grep dirname cat; do
  ln -s "$(command -v "$tool")" "$work/tools/$tool" || exit 1
done
stand_in() {
  printf '#!/bin/sh\n%s\n' "$2" >"$work/tools/$1" && chmod +x "$work/tools/$1"
}
stand_in id '[ "$1" = -u ] && echo "$FAKE_UID"'
# Installed is every package but those in FAKE_MISSING, as dpkg-query reports it.
stand_in dpkg-query 'for pkg; do :; done
case " $FAKE_MISSING " in *" $pkg "*) echo "unknown ok not-installed" ;; *) echo "install ok installed" ;; esac'
stand_in apt-get 'echo "uid=$FAKE_UID frontend=${DEBIAN_FRONTEND:-unset} apt-get $*" >>"$LOG"
[ -z "$FAKE_APT_FAILS" ]'
# Like sudo's env_reset: the command runs as root with little more than PATH.
stand_in sudo 'echo sudo >>"$LOG"
exec env -i PATH="$PATH" LOG="$LOG" FAKE_UID=0 "$@"'
stand_in make 'echo "make $*" >>"$LOG"'
for tool in apt-get sudo; do mv "$work/tools/$tool" "$work/$tool"; done

failures=0
# check NAME UID TOOLS EXIT LOG OUTPUT COMMAND...
#   UID    what id -u says; FAKE_MISSING (set by the caller) the packages that are not installed
#   TOOLS  which of apt-get and sudo are on PATH
#   EXIT   0, or "fail" for any other code
#   LOG    every stand-in call in order, lines separated by "|"
#   OUTPUT empty: not checked; otherwise the whole output must be one line matching this pattern
check() {
  name=$1 uid=$2 tools=$3 want_exit=$4 want_log=$5 want_output=$6
  shift 6
  rm -f "$work/tools/apt-get" "$work/tools/sudo" "$work/log" && : >"$work/log"
  for tool in $tools; do ln -s "$work/$tool" "$work/tools/$tool"; done
  env -i PATH="$work/tools" LOG="$work/log" FAKE_UID="$uid" FAKE_MISSING="$FAKE_MISSING" \
    FAKE_APT_FAILS="$FAKE_APT_FAILS" "$@" >"$work/out" 2>&1
  code=$?
  problem=
  if [ "$want_exit" = 0 ] && [ "$code" != 0 ]; then problem="$problem
  exit $code, not 0"; fi
  if [ "$want_exit" = fail ] && [ "$code" = 0 ]; then problem="$problem
  exit 0, not a failure"; fi
  if [ "$(cat "$work/log")" != "$(printf '%s\n' "$want_log" | tr '|' '\n')" ]; then
    problem="$problem
  the stand-ins were asked:
$(sed 's/^/    /' "$work/log")
  and not:
$(printf '%s\n' "$want_log" | tr '|' '\n' | sed 's/^/    /')"
  fi
  if [ -n "$want_output" ]; then
    if [ "$(grep -c '' "$work/out")" != 1 ] || ! grep -Eq -- "$want_output" "$work/out"; then
      problem="$problem
  the output is not one line matching $want_output"
    fi
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"
    echo "  output:"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

install='apt-get install -y -qq --no-install-recommends'
update='apt-get update -qq'
FAKE_APT_FAILS=

FAKE_MISSING='make cmake'
check 'root installs with apt-get itself, then make runs with the arguments' 0 'apt-get' 0 \
  "uid=0 frontend=noninteractive $update|uid=0 frontend=noninteractive $install make cmake|make test WERROR=ON JOBS=2" '' \
  "$top/test" WERROR=ON JOBS=2
check 'root with sudo present still needs no sudo' 0 'apt-get sudo' 0 \
  "uid=0 frontend=noninteractive $update|uid=0 frontend=noninteractive $install make cmake|make play" '' \
  "$top/play"

FAKE_MISSING='make libsqlite3-dev'
check 'a user with sudo installs through it, answering no questions' 1000 'apt-get sudo' 0 \
  "sudo|uid=0 frontend=noninteractive $update|sudo|uid=0 frontend=noninteractive $install make libsqlite3-dev|make play DATA_DIR=/tmp/x" '' \
  "$top/play" DATA_DIR=/tmp/x
check 'a user without sudo gets one line naming root, sudo and the command, and nothing runs' 1000 'apt-get' fail \
  '' 'root.*install sudo.*administrator run: apt-get update && apt-get install -y --no-install-recommends make libsqlite3-dev$' \
  "$top/test"
check 'the install script alone says the same' 1000 'apt-get' fail \
  '' 'no sudo.*apt-get install -y --no-install-recommends make libsqlite3-dev$' \
  bash "$top/scripts/install-deps.sh"
check 'without apt-get the line names what to install' 0 'sudo' fail \
  '' 'no apt-get.*: make libsqlite3-dev$' \
  "$top/test"

FAKE_MISSING='cmake'
FAKE_APT_FAILS=1
check 'a failed apt-get stops the command before make' 0 'apt-get' fail \
  "uid=0 frontend=noninteractive $update" '' \
  "$top/test"
FAKE_APT_FAILS=

FAKE_MISSING=''
check 'everything installed: a user without sudo goes straight to make' 1000 '' 0 \
  'make test' '' \
  "$top/test"
check 'everything installed: a user with sudo is not asked for a password' 1000 'apt-get sudo' 0 \
  'make play' '' \
  "$top/play"

[ "$failures" = 0 ] || { echo "$failures decisions went wrong"; exit 1; }
