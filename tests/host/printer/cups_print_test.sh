#!/usr/bin/env bash
# Prints the 407-line article through a CUPS scheduler of this test's own to
# a cups-pdf queue, waits for the job to complete and counts the pages of the
# PDF it wrote against the text filter's lines per page. Then a queue that
# does not exist, and the scheduler stopped (SIGSTOP) before and after the
# job is made: each a "Print error !" with its reason, no job left behind.
# Arguments: zulander-sim, the content region, the script that prints.
set -euo pipefail
sim=$1 region=$2 script=$3
lines=407
lines_per_inch=6   # the text filter's default
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs "$@" every 0.1 s until it succeeds; false after `limit` seconds.
poll() {
  local limit=$1 tries
  shift
  for ((tries = limit * 10; tries > 0; tries--)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

command -v cupsd >/dev/null || skip "no cupsd here (scripts/deps --test installs cups)"
# cupsd runs the cups-pdf back end only as root, and only root writes its
# per-queue configuration.
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then exec sudo -n bash "$0" "$@"; fi
  skip "a scheduler with a cups-pdf queue needs root (or sudo without a password)"
fi
[ -f "$ppd" ] && [ -x /usr/lib/cups/backend/cups-pdf ] || fail "printer-driver-cups-pdf is missing"
command -v pdfinfo >/dev/null || fail "pdfinfo is missing (poppler-utils)"
command -v cc >/dev/null || fail "no C compiler for the test's shim"

work=$(mktemp -d /tmp/zul-cups.XXXXXX)
chmod 755 "$work"   # the filters run as lp
queue="zul_print_$$_$RANDOM"
queue_conf=/etc/cups/cups-pdf-$queue.conf
cupsd_pid=""
export CUPS_SERVER=$work/cups.sock

cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill -CONT "$cupsd_pid" 2>/dev/null || true
    lpadmin -x "$queue" 2>/dev/null || true
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -f "$queue_conf"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

mkdir -p "$work/root/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/pdf" "$work/out"
chmod 1777 "$work/spool/tmp"
cat >"$work/root/cupsd.conf" <<CONF
Listen $work/cups.sock
Browsing No
WebInterface No
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$work/root/cups-files.conf" <<CONF
ServerRoot $work/root
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
Printcap $work/printcap
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
CONF
printf 'Out %s\nLog %s\n' "$work/pdf" "$work/log" >"$queue_conf"

cupsd -t -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" >"$work/log/cupsd.out" 2>&1 ||
  fail "$(cat "$work/log/cupsd.out")"
cupsd -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
scheduler_up() { kill -0 "$cupsd_pid" 2>/dev/null && [[ $(lpstat -r 2>/dev/null) == *"is running"* ]]; }
if ! poll 20 scheduler_up; then
  cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null || true
  skip "the CUPS scheduler could not be started"
fi

lpadmin -p "$queue" -v "cups-pdf:/$queue" -P "$ppd" -E 2>"$work/log/lpadmin.err" ||
  fail "lpadmin: $(cat "$work/log/lpadmin.err")"

"$sim" --max-time 60 --exe "$region" --script "$script" --out "$work/out" --printer "cups:$queue" \
  >"$work/out/sim.log" 2>&1 || fail "zulander-sim: $(cat "$work/out/sim.log")"
if grep "zulander-sim: printer" "$work/out/sim.log" >/dev/null; then fail "$(cat "$work/out/sim.log")"; fi

job_done() { [ -n "$(lpstat -W completed -o "$queue")" ] && [ -z "$(lpstat -W not-completed -o "$queue")" ]; }
if ! poll 120 job_done; then
  lpstat -W all -o "$queue" -l || true
  tail -n 30 "$work/log/error_log" || true
  fail "the print job did not complete"
fi
jobs=$(lpstat -W completed -o "$queue" | wc -l)
[ "$jobs" -eq 1 ] || fail "$jobs jobs for one article"

pdf_written() { compgen -G "$work/pdf/*.pdf" >/dev/null; }
poll 30 pdf_written || fail "no PDF in $work/pdf: $(ls -la "$work/pdf")"
pages=$(pdfinfo "$work"/pdf/*.pdf | awk '/^Pages:/ {print $2}')

# Lines per page: the height of the queue's default page size's imageable
# area at the filter's lines per inch.
queue_ppd=$work/root/ppd/$queue.ppd
size=$(awk -F': *' '/^\*DefaultPageSize:/ {print $2; exit}' "$queue_ppd" | tr -d '\r')
read -r _ lly _ ury < <(awk -v s="$size" 'index($0, "*ImageableArea " s "/") == 1 {gsub(/"/, ""); print $(NF-3), $(NF-2), $(NF-1), $NF; exit}' "$queue_ppd")
[ -n "${ury:-}" ] || fail "no imageable area for page size $size in $queue_ppd"
per_page=$(awk -v a="$lly" -v b="$ury" -v lpi="$lines_per_inch" 'BEGIN {print int((b - a) / 72 * lpi)}')
expected=$(((lines + per_page - 1) / per_page))
# A queue the scheduler does not have: the reader sees "Print error !" (the
# script expects it) and the reason goes to standard error.
"$sim" --max-time 60 --exe "$region" --script "$(dirname "$script")/printer_fails.zsim" --out "$work/out" \
  --printer "cups:${queue}_missing" >"$work/out/missing.log" 2>&1 || fail "zulander-sim: $(cat "$work/out/missing.log")"
grep "^zulander-sim: printer cups:${queue}_missing: no CUPS queue named ${queue}_missing$" "$work/out/missing.log" >/dev/null ||
  fail "no reason on standard error: $(cat "$work/out/missing.log")"
grep "zulander-sim: printer" "$work/out/missing.log"

echo "page size $size: $per_page lines a page, $lines lines: $expected pages expected, $pages in the PDF"
((pages >= expected - 1 && pages <= expected + 1)) || fail "$pages pages, expected $expected (within one)"

# The scheduler stops answering. Each wait of the printer is cut to a second.
fails() { # NAME [ENV...]: the failing print, its messages in $work/out/NAME.log
  local name=$1 start=$SECONDS
  shift
  env ZULANDER_PRINTER_TIMEOUT=1 "$@" "$sim" --max-time 60 --exe "$region" \
    --script "$(dirname "$script")/printer_fails.zsim" --out "$work/out" --printer "cups:$queue" \
    >"$work/out/$name.log" 2>&1 || fail "zulander-sim, $name: $(cat "$work/out/$name.log")"
  ((SECONDS - start < 20)) || fail "$name: $((SECONDS - start)) s"
  grep "zulander-sim: printer cups:$queue: " "$work/out/$name.log"
}
jobs_now() { lpstat -W all -o "$queue" | wc -l; }
before=$(jobs_now)

# Stopped before the print: the queue's lookup gets no answer, so no job is
# ever asked for.
kill -STOP "$cupsd_pid"
fails stopped-before
kill -CONT "$cupsd_pid"
grep -q "cannot look up the queue: no answer in 1 s" "$work/out/stopped-before.log" || fail "no reason given"
poll 10 scheduler_up || fail "the scheduler did not come back"
[ "$(jobs_now)" -eq "$before" ] || fail "a job was made: $(lpstat -W all -o "$queue")"

# Stopped once the job is made, just before its text goes out (a shim in
# the sim stops the scheduler at the first chunked request and lets it go on
# at the next connection, the cancel's at the end of the run).
cat >"$work/stop_shim.c" <<'SHIM'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

static int state;  /* 0, 1: the scheduler stopped, 2: going on again */

static void StopBefore(const void *buf, size_t n) {
  if (state == 0 && memmem(buf, n, "Transfer-Encoding: chunked", 26)) {
    state = 1;
    kill(atoi(getenv("ZUL_STOP_PID")), SIGSTOP);
  }
}

ssize_t send(int fd, const void *buf, size_t n, int flags) {
  StopBefore(buf, n);
  return ((ssize_t(*)(int, const void *, size_t, int))dlsym(RTLD_NEXT, "send"))(fd, buf, n, flags);
}

ssize_t sendto(int fd, const void *buf, size_t n, int flags, const struct sockaddr *to, socklen_t len) {
  StopBefore(buf, n);
  return ((ssize_t(*)(int, const void *, size_t, int, const struct sockaddr *, socklen_t))dlsym(
      RTLD_NEXT, "sendto"))(fd, buf, n, flags, to, len);
}

int connect(int fd, const struct sockaddr *to, socklen_t len) {
  if (state == 1) {
    state = 2;
    kill(atoi(getenv("ZUL_STOP_PID")), SIGCONT);
  }
  return ((int (*)(int, const struct sockaddr *, socklen_t))dlsym(RTLD_NEXT, "connect"))(fd, to, len);
}
SHIM
cc -shared -fPIC -o "$work/stop_shim.so" "$work/stop_shim.c" -ldl || fail "the shim does not build"
fails stopped-after ZUL_STOP_PID="$cupsd_pid" LD_PRELOAD="$work/stop_shim.so" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
kill -CONT "$cupsd_pid"
grep -q "no answer in 1 s" "$work/out/stopped-after.log" || fail "no reason given"
[ "$(jobs_now)" -eq "$((before + 1))" ] || fail "no job was made: $(lpstat -W all -o "$queue")"
job_cancelled() { [ -z "$(lpstat -W not-completed -o "$queue")" ]; }
poll 30 job_cancelled || fail "the job was left: $(lpstat -W all -o "$queue" -l)"
grep -q "\\[Job [0-9]*\\] Job canceled by" "$work/log/error_log" || fail "no job was cancelled: $(tail "$work/log/error_log")"
