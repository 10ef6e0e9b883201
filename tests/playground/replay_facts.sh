#!/usr/bin/env bash
# The facts a replay must reproduce, one a line, in order: each touch of the ball with
# its outcome and the ball's velocity as the plugin left it, and each console line.
#
#     replay_facts.sh playground LOG [UNTIL [FROM]]
#                                               from the playground's --log (up to the first
#                                               line starting with UNTIL, when given; after
#                                               the last line before it starting with FROM)
#     replay_facts.sh host TRANSCRIPT STORY    from slamforge-host --story STORY's output:
#                                               the full transcript and the short account
#
# Prints "touch changed VX VY VZ", "touch kept VX VY VZ" and "console TEXT" lines.
set -euo pipefail
case $1 in
playground)
    awk -v until="${3:-}" -v from="${4:-}" '
        until != "" && index($0, until) == 1 { exit }
        from != "" && index($0, from) == 1 { n = 0; next }
        /^touch: (changed|kept) / { fact[++n] = "touch " substr($0, 8); next }
        /^console: / { fact[++n] = "console " substr($0, 10) }
        END { for (i = 1; i <= n; i++) print fact[i] }' "$2"
    ;;
host)
    # The story tells each touch boosted or left alone, in the order of the `ball:` lines.
    awk '
        FNR == NR {
            if ($0 ~ /^touch [0-9]+ at .*: boosted/) outcome[++touches] = "changed"
            else if ($0 ~ /^touch [0-9]+ at .*: left alone/) outcome[++touches] = "kept"
            next
        }
        /^ball: / { print "touch " outcome[++seen] " " substr($0, 7); next }
        /^console: / { print "console " substr($0, 10) }' "$3" "$2"
    ;;
*)
    echo "usage: replay_facts.sh playground LOG [UNTIL [FROM]] | host TRANSCRIPT STORY" >&2
    exit 2
    ;;
esac
