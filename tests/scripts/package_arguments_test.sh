#!/usr/bin/env bash
# package_arguments_test.sh REPOSITORY: scripts/package.sh refuses bad arguments with exit 2 and a
# message naming the problem, before it sets up or builds anything.
set -uo pipefail
repo=$1
failures=0
while IFS='|' read -r args message; do
  read -ra argv <<< "$args"
  err=$("$repo/scripts/package.sh" "${argv[@]}" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 2 ] || [[ $err != *"$message"* ]]; then
    echo "FAILED: package.sh $args: exit $status, '$err' (expected 2 and '$message')"
    failures=$((failures + 1))
  fi
done <<'CASES'
--bogus|unknown argument '--bogus'
--sdk-include|usage: scripts/package.sh
--sdk-libraries /x.a|--sdk-libraries needs --sdk-include
--sdk-include /nonexistent|/nonexistent holds no Orbitersdk.h
CASES
exit "$failures"
