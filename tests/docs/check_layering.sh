#!/usr/bin/env bash
# Holds the includes to the layering the README states: the plugin's folders never
# include the stand-in's, the host layer none of the plugin's, and each room of the
# stand-in only the rooms below it. A folder "includes" another when one of its files has
# an #include "other/..." or #include <other/...> line.
#
# Usage: check_layering.sh ROOT. Prints each include that breaks a rule and exits 1 if any.
set -euo pipefail
root=${1:?usage: check_layering.sh ROOT}
cd "$root"

plugin_folders="host plugin boost overlay settings"
standin_folders="standin world pictures script playground tools"

# Each rule: the folders it binds, a colon, the folders they must not include.
rules=(
    "$plugin_folders : $standin_folders"
    "host : plugin boost overlay settings"
    "plugin : boost overlay settings"
    "$standin_folders : plugin boost overlay settings"
    "world : standin pictures script playground tools"
    "standin : pictures script playground tools"
    "pictures : script playground tools"
    "script : playground tools"
    "tools : playground"
    "playground : tools"
)

all_folders=$(echo $plugin_folders $standin_folders | tr ' ' '|')
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]'
broken=0
for folder in $plugin_folders $standin_folders; do
    # A folder that is gone, or whose includes the pattern cannot see, would make its
    # rules pass without looking.
    if [ ! -d "$folder" ]; then
        echo "no folder $folder/ to check"
        broken=1
    elif ! grep -rIqE "${include_line}(${all_folders})/" "$folder"; then
        echo "$folder/ has no #include of a project folder: the check cannot read its includes"
        broken=1
    fi
done

for rule in "${rules[@]}"; do
    bound=${rule%%:*}
    forbidden=$(echo ${rule#*:} | tr ' ' '|')
    for folder in $bound; do
        [ -d "$folder" ] || continue
        if hits=$(grep -rnIE "${include_line}(${forbidden})/" "$folder"); then
            echo "$folder/ must not include ${forbidden//|//, }/:"
            echo "$hits" | sed 's/^/    /'
            broken=1
        fi
    done
done

if [ "$broken" -ne 0 ]; then
    exit 1
fi
echo "all ${#rules[@]} layering rules hold over the includes of ${all_folders//|//, }/"
