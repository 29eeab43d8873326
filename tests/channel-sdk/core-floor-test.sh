#!/usr/bin/env bash
# channel-sdk/core is the floor of the channel SDK: every other folder of it builds on core, so a
# file of core that included one of theirs would tie the floor to the screens above it. The whole
# SDK is one library, so the linker cannot see such an include; this check does.
set -euo pipefail
core="$(dirname "$0")/../../channel-sdk/core"
[[ -d $core ]] || { echo "no folder $core" >&2; exit 1; }
above='account|api|entry|pay|ui-kit|usercenter'
if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]channel-sdk/($above)/" "$core"); then
  echo "channel-sdk/core includes a folder above it:" >&2
  echo "$found" >&2
  exit 1
fi
echo "channel-sdk/core includes nothing above it"
