#!/usr/bin/env bash
# Checks that the lower floors reach nothing above them: no file of core/, toolkit/ or textart/ includes a header
# of the application framework (framework/, but for framework/juce-additions/, its own library below the
# toolkit), the panels, the tools, the card or the program (app/). Those floors reach the application only
# through the interfaces of core/app/. Reads the #include lines (quoted or angled, from the root or relative to
# the including file); prints each offending file, line and include, and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' core toolkit textart |
awk '
    # Folds "a/./b" and "a/x/../b" into "a/b".
    function normalise (path,    parts, n, i, out, k) {
        n = split (path, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "." || parts[i] == "") continue
            if (parts[i] == ".." && k > 0) { k--; continue }
            out[++k] = parts[i]
        }
        path = ""
        for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    {
        file = $0; sub (/:.*/, "", file)
        rest = substr ($0, length (file) + 2)
        line = rest; sub (/:.*/, "", line)
        target = rest
        sub (/^[^"<]*["<]/, "", target); sub (/[">].*$/, "", target)
        # Includes name files from the root; one that does not start with a top folder is relative to the file.
        if (target !~ /^(core|toolkit|textart|framework|panels|tools|card|app|resources|tests|bench|fuzz)\//) {
            dir = file; sub (/\/[^\/]*$/, "", dir)
            target = normalise (dir "/" target)
        }
        if (target ~ /^(framework|panels|tools|card|app)\// && target !~ /^framework\/juce-additions\//) {
            printf "%s:%s: includes %s, which is above its floor\n", file, line, target
            bad = 1
        }
    }
    END { exit bad }
' || { echo "check-layers: core, toolkit and textart may include only core, toolkit, textart," \
            "framework/juce-additions and the generated resources" >&2; exit 1; }
echo "check-layers: no upward include in core, toolkit or textart"
