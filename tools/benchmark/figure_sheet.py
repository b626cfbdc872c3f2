"""The benchmark's figure lines for the measurements made from outside the
programs: the same layout as the benchmark program's own, and with --json one
object a line ({"figure", "value", "unit", "target", "met"[, "note"]})."""
import json


class FigureSheet:
    def __init__(self, as_json):
        self.as_json = as_json

    def heading(self, text):
        if not self.as_json:
            print("\n" + text, flush=True)

    def line(self, text):
        """An explanatory line, left out of the JSON."""
        if not self.as_json:
            print(text, flush=True)

    def figure(self, name, value, unit, target=None, met=None, note=None):
        """A figure; one without a target is only printed as text."""
        if self.as_json:
            if target is None:
                return
            record = {"figure": name, "value": None if value is None else round(value, 4), "unit": unit,
                      "target": target, "met": met}
            if note:
                record["note"] = note
            print(json.dumps(record), flush=True)
            return
        shown = "-" if value is None else ("%.4f %s" % (value, unit) if value < 1 else "%.2f %s" % (value, unit))
        outcome = "" if target is None else ("not measured" if met is None else "met" if met else "not met")
        text = "  %-38s %14s" % (name, shown)
        if target is not None:
            text += "   target %-18s %s" % (target, outcome)
        if note:
            text += "  (%s)" % note
        print(text, flush=True)
