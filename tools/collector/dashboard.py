"""The dashboard page: the figures of figures.collect drawn as inline SVG in
one HTML page that loads nothing else (no script, no font, no network).
Every text from a report is escaped: reports come from anyone with the key."""
import html
import time

# Colours of the series, in order; the last repeats for the rest.
PALETTE = ["#3b6fd8", "#e0803a", "#3aa55d", "#c94b4b", "#8c62c9", "#2aa6a6", "#c9a227", "#d463a6",
           "#6b7a8f", "#9c6b3f", "#5a9e2f", "#999999"]
REJECTED_COLOURS = {"bad signature": "#c94b4b", "malformed": "#e0803a", "too large": "#8c62c9",
                    "busy": "#6b7a8f", "too slow": "#c9a227", "id conflict": "#d463a6", "failed": "#999999"}
STYLE = """
body { font: 14px "WenQuanYi Micro Hei", "Liberation Sans", sans-serif; margin: 24px; color: #222; background: #f6f7f9; }
h1 { font-size: 22px; margin: 0 0 4px; } h2 { font-size: 16px; margin: 0 0 10px; }
.note { color: #666; margin-bottom: 18px; }
.grid { display: grid; grid-template-columns: 1fr 1fr; gap: 18px; }
.card { background: #fff; border: 1px solid #dde1e6; border-radius: 6px; padding: 14px 16px; }
.wide { grid-column: 1 / 3; }
.totals { display: flex; gap: 28px; margin-bottom: 18px; }
.total { background: #fff; border: 1px solid #dde1e6; border-radius: 6px; padding: 10px 16px; }
.total b { display: block; font-size: 24px; }
table { border-collapse: collapse; width: 100%; font-size: 13px; }
th, td { text-align: left; padding: 3px 8px; border-bottom: 1px solid #eceef1; }
td.n, th.n { text-align: right; }
.legend span { display: inline-block; margin-right: 14px; }
.legend i { display: inline-block; width: 10px; height: 10px; margin-right: 4px; }
"""


def esc(text):
    return html.escape("" if text is None else str(text), quote=True)


def colour(n):
    return PALETTE[min(n, len(PALETTE) - 1)]


def legend(names_colours):
    return '<div class="legend">%s</div>' % "".join(
        '<span><i style="background:%s"></i>%s</span>' % (c, esc(name)) for name, c in names_colours)


def stacked_bars(days, series, height=220, width=1100):
    """Bars per day, each stacked from the series [(name, colour, per_day)]."""
    left, bottom, top = 44, 34, 10
    plot_w, plot_h = width - left - 10, height - bottom - top
    totals = [sum(s[2][n] for s in series) for n in range(len(days))]
    peak = max(totals + [1])
    step = nice_step(peak)
    scale_top = step * -(-peak // step)
    slot = plot_w / max(len(days), 1)
    bar = max(slot * 0.7, 1)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="100%%" role="img">' % (width, height)]
    for tick in range(0, scale_top + 1, step):
        y = top + plot_h - plot_h * tick / scale_top
        parts.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#e3e6ea"/>' % (left, width - 10, y, y))
        parts.append('<text x="%d" y="%.1f" font-size="11" text-anchor="end" fill="#666">%d</text>'
                     % (left - 6, y + 4, tick))
    for n, day in enumerate(days):
        x = left + slot * n + (slot - bar) / 2
        y = top + plot_h
        for name, fill, per_day in series:
            value = per_day[n]
            if value:
                h = plot_h * value / scale_top
                y -= h
                parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"><title>%s %s: %d</title>'
                             '</rect>' % (x, y, bar, h, fill, esc(day), esc(name), value))
        if totals[n]:
            parts.append('<text x="%.1f" y="%.1f" font-size="11" text-anchor="middle">%d</text>'
                         % (x + bar / 2, y - 3, totals[n]))
        parts.append('<text x="%.1f" y="%d" font-size="11" text-anchor="middle" fill="#444">%s</text>'
                     % (x + bar / 2, height - bottom + 16, esc(day[5:])))
    parts.append("</svg>")
    return "".join(parts)


def nice_step(peak):
    for step in (1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000, 10000, 20000, 50000):
        if peak / step <= 5:
            return step
    return 10 ** len(str(peak))


def share_bars(items, name_header, figure, width=400):
    """A horizontal bar per item, with its count and share, and the same as
    a table whose cells name the figure (data-figure) for readers."""
    row_h = 24
    label_w = 150
    height = row_h * max(len(items), 1) + 6
    peak = max([item["count"] for item in items] + [1])
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" role="img">' % (width, height)]
    for n, item in enumerate(items):
        y = 3 + row_h * n
        w = (width - label_w - 90) * item["count"] / peak
        parts.append('<text x="%d" y="%d" font-size="12" text-anchor="end">%s</text>'
                     % (label_w - 8, y + 15, esc(item["name"])))
        parts.append('<rect x="%d" y="%d" width="%.1f" height="%d" fill="%s" rx="2"/>'
                     % (label_w, y + 3, max(w, 1), row_h - 8, colour(n)))
        parts.append('<text x="%.1f" y="%d" font-size="12">%d (%.1f %%)</text>'
                     % (label_w + w + 6, y + 15, item["count"], 100 * item["share"]))
    parts.append("</svg>")
    rows = "".join('<tr><td>%s</td><td class="n" data-figure="%s" data-name="%s">%d</td><td class="n">%.1f %%</td>'
                   '</tr>' % (esc(item["name"]), esc(figure), esc(item["name"]), item["count"], 100 * item["share"])
                   for item in items)
    table = ('<table><tr><th>%s</th><th class="n">reports</th><th class="n">share</th></tr>%s</table>'
             % (esc(name_header), rows))
    return "".join(parts) + table


def utc(seconds):
    return "" if seconds is None else time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(seconds))


def page(figures):
    days = figures["days"]
    starts = figures["tool_starts"]
    traffic = figures["traffic"]
    tool_series = [(t["name"], colour(n), t["per_day"]) for n, t in enumerate(starts["tools"])]
    traffic_series = [("received", "#3aa55d", traffic["received"]["per_day"])] + [
        ("rejected: " + r["kind"], REJECTED_COLOURS.get(r["kind"], "#999999"), r["per_day"])
        for r in traffic["rejected"]]
    tool_table = "".join(
        '<tr><td>%s</td><td class="n" data-figure="tool" data-name="%s">%d</td></tr>'
        % (esc(t["name"]), esc(t["name"]), t["total"]) for t in starts["tools"])
    rejected_table = "".join(
        '<tr><td>rejected: %s</td><td class="n" data-figure="rejected" data-name="%s">%d</td></tr>'
        % (esc(r["kind"]), esc(r["kind"]), r["total"]) for r in traffic["rejected"])
    last = "".join(
        "<tr><td>%d</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>"
        % (r["id"], esc(utc(r["received"])), esc(utc(r["event_time"])), esc(r["table"]), esc(r["funcname"]),
           esc(r["release"]), esc(r["architecture"]), esc(r["version"])) for r in figures["last_records"])
    body = """
<h1>Tool box usage</h1>
<div class="note" id="window">%(first_day)s to %(last_day)s (UTC days), made %(made)s UTC</div>
<div class="totals">
 <div class="total">tool starts<b id="total-tool-starts">%(starts)d</b></div>
 <div class="total">window opens<b id="total-window-opens">%(opens)d</b></div>
 <div class="total">reports received<b id="total-received">%(received)d</b></div>
 <div class="total">reports rejected<b id="total-rejected">%(rejected)d</b></div>
</div>
<div class="grid">
 <div class="card wide"><h2>Tool starts per day</h2>%(starts_chart)s%(starts_legend)s
  <table><tr><th>tool</th><th class="n">starts</th></tr>%(tool_table)s</table></div>
 <div class="card"><h2>Windows release</h2>%(releases)s</div>
 <div class="card"><h2>Architecture</h2>%(architectures)s</div>
 <div class="card"><h2>Client version</h2>%(versions)s</div>
 <div class="card"><h2>Reports received and rejected per day</h2>%(traffic_chart)s%(traffic_legend)s
  <table>%(rejected_table)s</table></div>
 <div class="card wide"><h2>Last records</h2><table id="last-records">
  <tr><th>id</th><th>received</th><th>event</th><th>table</th><th>tool</th><th>Windows</th><th>architecture</th>
  <th>version</th></tr>%(last)s</table></div>
</div>""" % {
        "first_day": esc(days[0]), "last_day": esc(days[-1]), "made": esc(utc(figures["generated"])),
        "starts": starts["total"], "opens": figures["window_opens"]["total"],
        "received": traffic["received"]["total"], "rejected": traffic["rejected_total"],
        "starts_chart": stacked_bars(days, tool_series), "starts_legend": legend((s[0], s[1]) for s in tool_series),
        "tool_table": tool_table,
        "releases": share_bars(figures["releases"], "release", "release"),
        "architectures": share_bars(figures["architectures"], "architecture", "architecture"),
        "versions": share_bars(figures["versions"], "version", "version"),
        "traffic_chart": stacked_bars(days, traffic_series, height=300, width=560),
        "traffic_legend": legend((s[0], s[1]) for s in traffic_series),
        "rejected_table": rejected_table, "last": last,
    }
    return ('<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>Tool box usage</title>'
            "<style>%s</style></head><body>%s</body></html>\n" % (STYLE, body))
