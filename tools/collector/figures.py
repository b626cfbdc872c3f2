"""The figures a product owner reads, from the collector's database: tool
starts per day by tool, the shares of Windows releases, architectures and
client versions, reports received and refused per day, and the last records.
Days are UTC days; a report counts on the day its event happened (its
"clienttime", see store.event_time)."""
import json
import time

from store import day_of

OPERATION_WINDOW_OPENED = "1"
OPERATION_TOOL_STARTED = "2"
DEFAULT_DAYS = 14
MAX_DAYS = 366
LAST_RECORDS = 20

# The "osver" code: an odd base per Windows release, plus one on 64-bit
# systems; a release the program does not know has base 0, so 1 is also
# "unknown, 64-bit" besides "XP, 32-bit".
RELEASES = {1: "Windows XP", 3: "Windows Vista", 5: "Windows 7", 7: "Windows Server 2008",
            9: "Windows 8", 11: "Windows 8.1", 13: "Windows 10", 15: "Windows 11"}
UNKNOWN = "unknown"


def windows_of(code_text):
    """(release, architecture) of an "osver" code."""
    try:
        code = int(code_text)
    except (TypeError, ValueError):
        return UNKNOWN, UNKNOWN
    if code == 0:
        return "other", "32-bit"
    if code == 1:
        return "Windows XP or other", UNKNOWN
    base = code if code % 2 == 1 else code - 1
    if base not in RELEASES:
        return UNKNOWN, UNKNOWN
    return RELEASES[base], "32-bit" if code % 2 == 1 else "64-bit"


def window_days(days, now):
    """The UTC days shown, oldest first, ending with today."""
    today = int(now // 86400) * 86400
    return [day_of(today - 86400 * n) for n in range(days - 1, -1, -1)], today - 86400 * (days - 1)


def shares(counts):
    """[{"name", "count", "share"}] by count, largest first."""
    total = sum(counts.values())
    return [{"name": name, "count": count, "share": count / total if total else 0.0}
            for name, count in sorted(counts.items(), key=lambda item: (-item[1], item[0]))]


def collect(store, days=DEFAULT_DAYS, now=None, last=LAST_RECORDS):
    """Every figure of the dashboard as one JSON-ready dict."""
    now = time.time() if now is None else now
    day_list, start = window_days(days, now)
    event_day = store.day_sql("r.event_time")
    received_day = store.day_sql("r.received")
    with store.reader() as tx:
        starts = tx.fetchall(
            "SELECT %s, tool.value, COUNT(*) FROM reports r"
            " JOIN fields op ON op.report_id = r.id AND op.key = 'opertype'"
            " JOIN fields tool ON tool.report_id = r.id AND tool.key = 'funcname'"
            " WHERE r.event_time >= ? AND op.value = ? GROUP BY 1, 2" % event_day,
            (start, OPERATION_TOOL_STARTED))
        opened = tx.fetchall(
            "SELECT %s, COUNT(*) FROM reports r JOIN fields op ON op.report_id = r.id AND op.key = 'opertype'"
            " WHERE r.event_time >= ? AND op.value = ? GROUP BY 1" % event_day,
            (start, OPERATION_WINDOW_OPENED))
        systems = tx.fetchall(
            "SELECT f.value, COUNT(*) FROM reports r LEFT JOIN fields f ON f.report_id = r.id AND f.key = 'osver'"
            " WHERE r.event_time >= ? GROUP BY 1", (start,))
        versions = tx.fetchall(
            "SELECT f.value, COUNT(*) FROM reports r LEFT JOIN fields f ON f.report_id = r.id AND f.key = 'ver'"
            " WHERE r.event_time >= ? GROUP BY 1", (start,))
        received = tx.fetchall(
            "SELECT %s, COUNT(*) FROM reports r WHERE r.received >= ? GROUP BY 1" % received_day, (start,))
        rejected = tx.fetchall("SELECT day, kind, count FROM rejections WHERE day >= ?", (day_list[0],))
        recent = tx.fetchall(
            "SELECT r.id, r.received, r.event_time, r.table_name, r.body FROM reports r ORDER BY r.id DESC LIMIT ?",
            (last,))

    index = {day: n for n, day in enumerate(day_list)}
    tools = {}
    for day, tool, count in starts:
        if day in index:
            tools.setdefault(tool, [0] * len(day_list))[index[day]] += count
    opened_per_day = [0] * len(day_list)
    for day, count in opened:
        if day in index:
            opened_per_day[index[day]] += count
    releases, architectures = {}, {}
    for code, count in systems:
        release, architecture = windows_of(code)
        releases[release] = releases.get(release, 0) + count
        architectures[architecture] = architectures.get(architecture, 0) + count
    version_counts = {}
    for version, count in versions:
        name = UNKNOWN if version is None else version
        version_counts[name] = version_counts.get(name, 0) + count
    received_per_day = [0] * len(day_list)
    for day, count in received:
        if day in index:
            received_per_day[index[day]] += count
    rejected_kinds = {}
    for day, kind, count in rejected:
        if day in index:
            rejected_kinds.setdefault(kind, [0] * len(day_list))[index[day]] += count

    tool_series = [{"name": name, "per_day": counts, "total": sum(counts)}
                   for name, counts in sorted(tools.items(), key=lambda item: (-sum(item[1]), item[0]))]
    return {
        "days": day_list,
        "generated": now,
        "tool_starts": {"tools": tool_series, "per_day": [sum(c) for c in zip(*tools.values())] or
                        [0] * len(day_list), "total": sum(s["total"] for s in tool_series)},
        "window_opens": {"per_day": opened_per_day, "total": sum(opened_per_day)},
        "releases": shares(releases),
        "architectures": shares(architectures),
        "versions": shares(version_counts),
        "traffic": {
            "received": {"per_day": received_per_day, "total": sum(received_per_day)},
            "rejected": [{"kind": kind, "per_day": counts, "total": sum(counts)}
                         for kind, counts in sorted(rejected_kinds.items())],
            "rejected_total": sum(sum(counts) for counts in rejected_kinds.values()),
        },
        "last_records": [record_row(row) for row in recent],
    }


def record_row(row):
    report_id, received, event, table_name, body = row
    try:
        obj = json.loads(body)
    except ValueError:
        obj = {}
    release, architecture = windows_of(obj.get("osver"))
    return {"id": report_id, "received": received, "event_time": event, "table": table_name,
            "funcname": obj.get("funcname", ""), "opertype": obj.get("opertype", ""),
            "release": release, "architecture": architecture, "version": obj.get("ver", "")}
