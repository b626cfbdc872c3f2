#!/usr/bin/env bash
# bkpreview --a11y of one document with each kind of control: the role,
# name, state, value and place a reader gets for every one of them, as a
# table of expected lines.
set -uo pipefail
source "$VIRU_SOURCE_DIR/tests/tools/bkpreview/preview-lib.sh"
preview_work bkpreview-a11y

cat >"$work/controls.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<layer title="controls" width="400" height="300" dpiaware="1" keyboard="1">
  <body crbg="FFFFFF">
    <check id="1" pos="10,10,110,30">Sound</check>
    <radio id="2" pos="10,40,110,60" group="t_a11y">Small</radio>
    <customradio id="3" pos="10,70,110,90" group="t_a11y">Large</customradio>
    <slider id="4" pos="10,100,110,120" sliderpos="30"/>
    <progress id="5" pos="10,130,110,150" min="0" max="200" value="50"/>
    <progressex id="6" pos="10,160,110,180" max="10" value="10" extendtext=" done"/>
    <hr id="7" pos="10,190,110,190"/>
    <hrex id="8" pos="10,195,110,195"/>
    <lineviewex id="9" pos="10,200,110,204"/>
    <realwnd id="10" pos="10,210,110,230">native</realwnd>
    <richtext id="11" pos="10,240,190,290">Read the <b>notes</b></richtext>
    <tabctrl id="20" pos="200,10,390,120" tabwidth="50" tabheight="20" cursel="1">
      <tab title="One"><text pos="5,5">first page</text></tab>
      <tab title="Two"><text pos="5,5">second page</text></tab>
      <tab title="Gone" hide="1"><text pos="5,5">hidden page</text></tab>
    </tabctrl>
    <listwnd id="30" pos="200,130,390,190">
      <listitem width="190" height="40"><text pos="5,5">alpha</text></listitem>
      <listitem width="190" height="40"><text pos="5,5">beta</text></listitem>
      <listitem width="190" height="40"><text pos="5,5">gamma</text></listitem>
    </listwnd>
  </body>
</layer>
XML

preview "$work" --a11y controls.xml
check "a11y: exit code" 0 "$RC"
check "a11y: nothing on standard error" "" "$ERR"
tr -d '\r' <"$work/stdout.txt" >"$work/tree.txt"

# One expected line per object, in tree order: check boxes and radio boxes
# are reached by the keyboard, values carry the position and the percent,
# lines are separators, the native window's host is left out (the window
# answers for itself), rich text is read as one text, the tab list holds the
# visible heads and only the selected page, the list every item (the one out
# of view off screen, without a place) with its own texts, and its bar.
expected=(
  'client "controls" [invisible, focusable] 0,0 400x300'
  '  check button "Sound" [focusable] 10,10 100x20 action="Check"'
  '  radio button "Small" [focusable] 10,40 100x20 action="Check"'
  '  radio button "Large" [focusable] 10,70 100x20 action="Check"'
  '  slider "" [focusable] 10,100 100x20 value="30"'
  '  progress bar "" [] 10,130 100x20 value="25%"'
  '  progress bar "" [] 10,160 100x20 value="100%"'
  '  separator "" [invisible] 10,190 100x0'
  '  separator "" [invisible] 10,195 100x0'
  '  separator "" [] 10,200 100x4'
  '  static text "Read the notes" [] 10,240 180x50'
  '  page tab list "" [] 200,10 190x110'
  '    page tab "One" [focusable, selectable] 200,10 50x20 action="Switch"'
  '    page tab "Two" [selected, focusable, selectable] 250,10 50x20 action="Switch"'
  '    static text "second page" [] 205,35 66x90'
  '  list "" [] 200,130 190x60'
  '    list item "alpha" [focusable] 200,130 190x40 action="Double Click"'
  '      static text "alpha" [] 205,135 29x40'
  '    list item "beta" [focusable] 200,170 190x40 action="Double Click"'
  '      static text "beta" [] 205,175 23x40'
  '    list item "gamma" [invisible, offscreen, focusable] 0,0 0x0 action="Double Click"'
  '      static text "gamma" [invisible] 0,0 0x0'
  '    scroll bar "" [] 379,130 11x60 value="0"'
)
check_lines a11y "$work/tree.txt" "${expected[@]}"

# The settings window: names from tips and labels, the slider's value, rows
# whose buttons are their own objects, and the rich text read with its spaces
# and its link a child.
cp "$VIRU_SOURCE_DIR/tests/tools/bkpreview/data/settings.xml" "$work/"
preview "$work" --a11y settings.xml
check "settings: exit code" 0 "$RC"
tr -d '\r' <"$work/stdout.txt" >"$work/settings.txt"
expected=(
  'client "settings" [invisible, focusable] 0,0 420x380'
  '  page tab list "Sections" [] 10,10 400x50'
  '    page tab "General" [selected, focusable, selectable] 10,10 80x20 action="Switch"'
  '    page tab "Privacy" [focusable, selectable] 90,10 80x20 action="Switch"'
  '    static text "general" [] 15,35 39x30'
  '  check button "Start with Windows" [focusable] 10,70 190x20 action="Check"'
  '  radio button "Small" [focusable] 10,100 100x20 action="Check"'
  '  radio button "Large" [focusable] 120,100 100x20 action="Check"'
  '  static text "Volume" [] 10,130 70x20'
  '  slider "Volume" [focusable] 90,130 200x20 value="40"'
  '  progress bar "Download" [] 10,160 280x20 value="57%"'
  '  list "" [] 10,190 280x80'
  '    list item "Item 1" [focusable] 10,190 280x30 action="Double Click"'
  '      static text "Item 1" [] 15,195 95x20'
  '      push button "Open" [focusable] 210,195 60x20 action="Press"'
  '    list item "Item 2" [focusable] 10,220 280x30 action="Double Click"'
  '      static text "Item 2" [] 15,225 95x20'
  '      push button "Open" [focusable] 210,225 60x20 action="Press"'
  '    list item "Item 3" [focusable] 10,250 280x30 action="Double Click"'
  '      static text "Item 3" [] 15,255 95x20'
  '      push button "Open" [focusable] 210,255 60x20 action="Press"'
  '    scroll bar "" [] 279,190 11x80 value="0"'
  '  static text "Changes are saved immediately. Read the privacy notice." [] 10,280 400x40'
  '    link "privacy notice" [focusable, linked] 242,280 75x14 action="Jump"'
)
check_lines settings "$work/settings.txt" "${expected[@]}"

[ "$FAILURES" = 0 ] && echo "bkpreview a11y: all checks passed"
exit $((FAILURES > 0))
