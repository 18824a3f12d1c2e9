#!/usr/bin/env bash
# Fails when a result declared [[nodiscard]] is ignored anywhere in src/.
# GCC says nothing about an ignored result of a virtual function; clang
# does. Every translation unit of src/ is checked with clang's syntax check
# alone (no code is made), with the flags the build gave it, in parallel.
# A result put aside on purpose is ignored all the same: a cast to void
# ("(void)db.exec(...)", static_cast<void>, Q_UNUSED of a call), an
# assignment to std::ignore, or a [[maybe_unused]] variable that takes it
# are refused too (clang-query over the same units).
# Needs the build's compile_commands.json: run after tools/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
clang=${CLANG_CXX:-clang++-14}
query=${CLANG_QUERY:-clang-query-14}
commands="$build_dir/compile_commands.json"
if [ ! -f "$commands" ]; then
  echo "check-results: $commands is missing; build first (tools/build.sh)" >&2
  exit 2
fi
command -v "$clang" >/dev/null || { echo "check-results: $clang is not installed (tools/install-deps.sh)" >&2; exit 2; }
command -v "$query" >/dev/null || { echo "check-results: $query is not installed (tools/install-deps.sh)" >&2; exit 2; }

# One line per unit: the folder to run in, then the clang command, NUL apart.
python3 - "$commands" "$PWD/src/" "$clang" "$query" "$build_dir/check-results.query" > "$build_dir/check-results.list" <<'PY'
import json, shlex, sys
commands, src, clang, query, queryList = sys.argv[1:6]
nodiscard = 'callExpr(callee(functionDecl(hasAttr("attr::WarnUnusedResult"))))'
matchers = [
    # (void)call, static_cast<void>(call), void(call), Q_UNUSED(call)
    'explicitCastExpr(hasDestinationType(voidType()), hasSourceExpression(ignoringParenImpCasts(%s)))' % nodiscard,
    # std::ignore = call
    'cxxOperatorCallExpr(hasOverloadedOperatorName("="), hasArgument(0, declRefExpr(to(varDecl(hasName("::std::ignore"))))), hasArgument(1, ignoringParenImpCasts(%s)))' % nodiscard,
    # [[maybe_unused]] bool kept = call;
    'varDecl(hasAttr("attr::Unused"), hasInitializer(ignoringParenImpCasts(%s)))' % nodiscard,
]
queries = open(queryList, "w")
for entry in json.load(open(commands)):
    if not entry["file"].startswith(src) or not entry["file"].endswith(".cpp"):
        continue
    words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    args, skip = [], False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c"):
            skip = word == "-o"
            continue
        if word == entry["file"] or word.startswith("-W") or word.startswith("-O") or word.startswith("-fsanitize"):
            continue
        args.append(word)
    line = [clang, "-fsyntax-only", "-Wno-everything", "-Werror=unused-result"] + args + [entry["file"]]
    sys.stdout.write(entry["directory"] + "\0" + shlex.join(line) + "\0")
    found = [query, entry["file"]]
    for matcher in matchers:
        found += ["-c", "match " + matcher]
    found += ["--", "-Wno-everything"] + args
    queries.write(entry["directory"] + "\0" + shlex.join(found) + "\0")
PY

count=$(tr -cd '\0' < "$build_dir/check-results.list" | wc -c)
echo "check-results: $((count / 2)) units of src/ with $clang"
failed=0
if ! xargs -0 -n 2 -P "$(nproc)" sh -c 'cd "$0" && eval "$1"' < "$build_dir/check-results.list"; then
  failed=1
fi
# Each place where a result is put aside, as "<file>:<line>:<column>".
xargs -0 -n 2 -P "$(nproc)" sh -c 'cd "$0" && eval "$1" 2>/dev/null' < "$build_dir/check-results.query" \
  | sed -n 's/^\(.*\): note: "root" binds here$/\1/p' | sort -u > "$build_dir/check-results.aside"
if [ -s "$build_dir/check-results.aside" ]; then
  sed 's/$/: a result is put aside (void, std::ignore, [[maybe_unused]]) instead of handled/' \
    "$build_dir/check-results.aside" >&2
  failed=1
fi
if [ "$failed" = 0 ]; then
  echo "check-results: no ignored result"
else
  echo "check-results: an ignored result (see above) fails the build" >&2
  exit 1
fi
