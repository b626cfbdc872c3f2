#!/usr/bin/env bash
# The layout reference and schema in docs/ are what bkpreview writes from the
# rows it runs on (else they are stale: scripts/layout-docs writes them again);
# the tool box's documents, the gallery and the examples validate against the
# schema, and broken documents do not.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
preview_work bkpreview-reference
docs=$VIRU_SOURCE_DIR/docs

preview "$work" --reference reference.md --schema bkwin.xsd
check "generation: exit code" 0 "$RC"
check "reference is current (else run scripts/layout-docs)" same \
  "$(cmp -s "$work/reference.md" "$docs/layout-reference.md" && echo same || echo stale)"
check "schema is current (else run scripts/layout-docs)" same \
  "$(cmp -s "$work/bkwin.xsd" "$docs/bkwin.xsd" && echo same || echo stale)"

# Every attribute row of the reference says what it means (the fourth column
# of its table); the rows carry that line themselves.
unexplained=$(awk -F' [|] ' '/^[|] attribute [|] type [|] default [|] meaning [|]/ { table = 1; next }
  /^[|] / && table && !/^[|]---/ { if ($4 == "") print $1 } !/^[|]/ { table = 0 }' "$work/reference.md")
check "every attribute has a meaning" "" "$unexplained"
check "attribute tables have a meaning column" yes \
  "$(grep -q '^| attribute | type | default | meaning |' "$work/reference.md" && echo yes || echo no)"

validates() { xmllint --noout --schema "$docs/bkwin.xsd" "$1" >"$work/xmllint.txt" 2>&1 && echo valid || echo invalid; }
for document in "$VIRU_SOURCE_DIR"/app/res/layout/*.xml "$VIRU_SOURCE_DIR"/app/res/*.xml \
  "$VIRU_SOURCE_DIR"/tools/bkpreview/gallery/*.xml "$VIRU_SOURCE_DIR"/examples/*/*.xml; do
  check "${document#"$VIRU_SOURCE_DIR"/} validates" valid "$(validates "$document")"
done

# broken <label> <body line>: a layout with that line must fail, naming the fault.
broken() {
  printf '%s\n' '<?xml version="1.0" encoding="utf-8"?>' '<layer title="t">' '  <body>' "    $2" '  </body>' \
    '</layer>' >"$work/broken.xml"
  check "$1 fails" invalid "$(validates "$work/broken.xml")"
  check "$1: named" yes "$(grep -q -- "$3" "$work/xmllint.txt" && echo yes || echo "no: $(cat "$work/xmllint.txt")")"
}
broken "unknown tag" '<chekbox pos="0,0,9,9"/>' "chekbox"
broken "unknown attribute" '<check pos="0,0,9,9" chekced="1"/>' "chekced"
broken "colour" '<text pos="0,0,9,9" crtext="red"/>' "crtext"
broken "choice" '<tabctrl pos="0,0,9,9" tabalign="middle"/>' "tabalign"
broken "position" '<text pos="10,ten,20,20"/>' "pos"

[ "$FAILURES" = 0 ] && echo "bkpreview_reference: all checks passed"
exit $((FAILURES > 0))
