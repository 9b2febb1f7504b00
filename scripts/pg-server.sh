#!/usr/bin/env bash
# Starts and stops a throwaway PostgreSQL server for the tests.
#
#   scripts/pg-server.sh start DIR   makes a new cluster in DIR (which must not
#                                    exist or be empty), starts it and prints
#                                    one line: the URL of its korva_test database
#   scripts/pg-server.sh stop DIR    stops that server and removes DIR
#   scripts/pg-server.sh pause DIR   stops that server and keeps its cluster
#   scripts/pg-server.sh resume DIR  starts a paused server again, on its port
#                                    (tests of connections that come back)
#
# The server listens on no TCP address, only on a Unix socket inside DIR. Its
# superuser role is the user it runs as: the caller, or when run as root the
# `postgres` system user (`nobody` without it), since PostgreSQL refuses root.
# korva_test and every database made from template1 have the citext extension.
#
# Only the URL goes to standard output; everything else to standard error.
# On failure the server log's last lines are shown and the exit status is not 0.
set -euo pipefail

readonly marker=".made-by-pg-server"
readonly first_port=54320
readonly last_port=55319
owner=""

usage() {
  sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

say() { echo "pg-server: $*" >&2; }

die() {
  say "$*"
  exit 1
}

# The newest PostgreSQL installed from Debian's packages, or the one whose
# version DIR's cluster was made with.
bin_dir() {
  local version="${1:-}"
  if [[ -z "$version" ]]; then
    version=$(find /usr/lib/postgresql -mindepth 3 -maxdepth 3 -path '*/bin/initdb' 2>/dev/null |
      sed 's|^/usr/lib/postgresql/\([^/]*\)/bin/initdb$|\1|' | sort -V | tail -n 1)
  fi
  if [[ -z "$version" || ! -x "/usr/lib/postgresql/$version/bin/initdb" ]]; then
    die "no PostgreSQL ${version:+$version }server in /usr/lib/postgresql (scripts/install-deps.sh --test installs it)"
  fi
  echo "/usr/lib/postgresql/$version/bin"
}

# Runs a server program as the cluster's owner; pg_ctl and initdb refuse root.
as_owner() {
  if [[ "$(id -un)" == "$owner" ]]; then
    "$@"
  else
    runuser -u "$owner" -- "$@"
  fi
}

# Percent-encodes a value for a libpq connection URL.
url_encode() {
  local text="$1" out="" c i LC_ALL=C
  for ((i = 0; i < ${#text}; i++)); do
    c="${text:i:1}"
    case "$c" in
      [A-Za-z0-9._~/-]) out+="$c" ;;
      *) printf -v c '%%%02X' "'$c"; out+="$c" ;;
    esac
  done
  echo "$out"
}

# A port whose socket name no running server on this machine uses. The socket
# lives in our own folder, so even two runs that pick the same port at the same
# moment do not clash; a distinct port only keeps the servers easy to tell apart.
free_port() {
  local port used=""
  if [[ -r /proc/net/unix ]]; then
    used=$(grep -o '\.s\.PGSQL\.[0-9]*$' /proc/net/unix | sed 's/.*\.//' | sort -u || true)
  fi
  for ((port = first_port; port <= last_port; port++)); do
    if ! grep -qx "$port" <<<"$used"; then
      echo "$port"
      return 0
    fi
  done
  die "no free port between $first_port and $last_port"
}

show_log() {
  local file="$1"
  if [[ -s "$file" ]]; then
    say "last lines of $file:"
    tail -n 30 "$file" >&2
  fi
}

start() {
  local dir="$1" bin port superuser url socket_name="/.s.PGSQL.$last_port"
  if [[ -e "$dir" && ! -d "$dir" ]]; then
    die "$dir is not a folder"
  fi
  mkdir -p "$dir"
  if [[ -n "$(ls -A "$dir")" ]]; then
    die "$dir is not empty; give a new or empty folder"
  fi
  dir=$(cd "$dir" && pwd -P)
  # The path goes into the server's settings and pg_ctl's shell command as is.
  if [[ ! "$dir" =~ ^[A-Za-z0-9._/+-]+$ ]]; then
    die "$dir: use a folder whose path has only letters, digits and . _ + - /"
  fi
  # A socket path longer than the kernel allows (107 bytes) cannot be bound.
  if ((${#dir} + ${#socket_name} > 107)); then
    die "$dir: the path is too long for a Unix socket; use a shorter one"
  fi
  touch "$dir/$marker"
  bin=$(bin_dir)

  owner=$(id -un)
  if (($(id -u) == 0)); then
    if getent passwd postgres >/dev/null; then
      owner=postgres
    else
      owner=nobody
    fi
    chown -R "$owner:" "$dir"
    if ! runuser -u "$owner" -- test -w "$dir"; then
      die "$owner cannot write to $dir; use a folder under ${TMPDIR:-/tmp}"
    fi
  fi
  # Trust authentication is safe only because nobody but the owner (and root)
  # can enter this folder, and the socket is the server's only door.
  chmod 700 "$dir"
  superuser="$owner"
  # The owner may not be allowed into the caller's working folder.
  cd /

  say "making a cluster in $dir with $bin/initdb"
  if ! as_owner "$bin/initdb" -D "$dir/data" -U "$superuser" -E UTF8 --locale=C.UTF-8 \
    --auth=trust --no-sync >"$dir/initdb.log" 2>&1; then
    show_log "$dir/initdb.log"
    die "initdb failed"
  fi
  # Thrown away after the run: durability buys nothing here.
  cat >>"$dir/data/postgresql.conf" <<EOF

# Throwaway test server (scripts/pg-server.sh)
listen_addresses = ''
unix_socket_directories = '$dir'
unix_socket_permissions = 0700
fsync = off
synchronous_commit = off
full_page_writes = off
EOF

  port=$(free_port)
  echo "$port" >"$dir/port"
  say "starting the server (socket $dir/.s.PGSQL.$port)"
  if ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -o "-p $port" start >&2; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    show_log "$dir/log"
    die "the server did not start"
  fi

  local connect=(-h "$dir" -p "$port" -U "$superuser")
  # citext in template1 too, so every database the tests create has it.
  if ! "$bin/createdb" "${connect[@]}" -O "$superuser" korva_test >&2 ||
    ! "$bin/psql" "${connect[@]}" -X -q -v ON_ERROR_STOP=1 -d korva_test \
      -c 'CREATE EXTENSION IF NOT EXISTS citext' >&2 ||
    ! "$bin/psql" "${connect[@]}" -X -q -v ON_ERROR_STOP=1 -d template1 \
      -c 'CREATE EXTENSION IF NOT EXISTS citext' >&2; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >&2 || true
    show_log "$dir/log"
    die "could not make the korva_test database; the server is stopped, $dir is kept"
  fi

  url="postgresql:///korva_test?host=$(url_encode "$dir")&port=$port&user=$(url_encode "$superuser")"
  say "ready: $url"
  echo "$url"
}

stop() {
  local dir="$1" bin data status
  if [[ ! -e "$dir" ]]; then
    return 0
  fi
  if [[ ! -d "$dir" ]]; then
    die "$dir is not a folder"
  fi
  # Never remove a folder that start did not make its own.
  if [[ ! -e "$dir/$marker" && -n "$(ls -A "$dir")" ]]; then
    die "$dir was not made by pg-server.sh start; leaving it alone"
  fi
  data="$dir/data"
  if [[ -f "$data/PG_VERSION" ]]; then
    bin=$(bin_dir "$(<"$data/PG_VERSION")")
    owner=$(stat -c %U "$data")
    cd /
    status=0
    as_owner "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1 || status=$?
    # 3: not running, which is fine.
    if ((status == 0)); then
      if ! as_owner "$bin/pg_ctl" -D "$data" -m fast -w stop >&2 &&
        ! as_owner "$bin/pg_ctl" -D "$data" -m immediate -w stop >&2; then
        show_log "$dir/log"
        die "the server in $dir did not stop; $dir is kept"
      fi
    fi
  fi
  rm -rf "$dir"
}

# pause and resume: the server of a folder start made, stopped and started
# again with its cluster and port kept.
pause_or_resume() {
  local what="$1" dir="$2" bin data
  data="$dir/data"
  if [[ ! -e "$dir/$marker" || ! -f "$data/PG_VERSION" || ! -f "$dir/port" ]]; then
    die "$dir holds no server that pg-server.sh start made"
  fi
  bin=$(bin_dir "$(<"$data/PG_VERSION")")
  owner=$(stat -c %U "$data")
  cd /
  if [[ "$what" == pause ]]; then
    as_owner "$bin/pg_ctl" -D "$data" -m fast -w stop >&2 || die "the server in $dir did not stop"
  else
    as_owner "$bin/pg_ctl" -D "$data" -l "$dir/log" -w -o "-p $(<"$dir/port")" start >&2 ||
      die "the server in $dir did not start again"
  fi
}

if (($# != 2)); then
  usage
fi
case "$1" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  pause | resume) pause_or_resume "$1" "$2" ;;
  *) usage ;;
esac
