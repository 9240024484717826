# offline.sh -- sourced by the browser tests: where the page cannot be served
# SPDX-License-Identifier: MIT
# on 127.0.0.1 or puppeteer-core cannot be installed (a build daemon, a
# network namespace of its own), they are skipped with status 77, not failed.

# The page is served on 127.0.0.1: a network namespace of its own whose
# loopback is down (plain `unshare -n`) cannot reach it.
skip_without_loopback() {
  if ! python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
socket.create_connection(s.getsockname(), timeout=5)' 2>/dev/null; then
    echo "SKIP: the loopback interface is down, so the page cannot be served on 127.0.0.1"
    exit 77
  fi
}

# puppeteer-core as pinned, installed into WORK/node; it drives the system
# Chromium and downloads no browser of its own. The lock file pins every
# version and hash, so what npm has cached serves; without a network and no
# cache the test is skipped.
install_puppeteer() {
  local source_dir=$1 work=$2 npm_log
  mkdir -p "$work/node"
  cp "$source_dir/tests/web/package.json" "$source_dir/tests/web/package-lock.json" "$work/node/"
  if cmp -s "$work/node/package-lock.json" "$work/node/node_modules/.package-lock.json.copy" 2>/dev/null; then
    return 0
  fi
  if ! npm_log=$(cd "$work/node" && npm ci --prefer-offline --no-audit --no-fund --ignore-scripts --loglevel=error 2>&1); then
    if grep -Eq 'ENOTFOUND|EAI_AGAIN|ECONNREFUSED|ENETUNREACH|ETIMEDOUT|ECONNRESET' <<<"$npm_log"; then
      echo "SKIP: the npm registry cannot be reached to install puppeteer-core: $(grep -m1 -E 'ENOTFOUND|EAI_AGAIN|ECONN|ENETUNREACH|ETIMEDOUT' <<<"$npm_log")"
      exit 77
    fi
    printf '%s\n' "$npm_log" >&2
    exit 1
  fi
  cp "$work/node/package-lock.json" "$work/node/node_modules/.package-lock.json.copy"
}
