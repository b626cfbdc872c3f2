"""The stored reports as CSV: one row per report (its id, request, time
received, time of its event and table) with a column per field key that any
report has, in key order."""
import csv
import time

# Cells that a spreadsheet would take for a formula are written with a
# leading apostrophe; plain numbers (a negative one too) stay as they are.
FORMULA_START = ("=", "+", "-", "@", "\t", "\r")


def cell(value):
    text = "" if value is None else str(value)
    if text.startswith(FORMULA_START):
        try:
            float(text)
        except ValueError:
            return "'" + text
    return text


def utc(seconds):
    return "" if seconds is None else time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(seconds))


def write_csv(store, out, batch=5000):
    writer = csv.writer(out)
    with store.reader() as tx:
        keys = [row[0] for row in tx.fetchall("SELECT DISTINCT key FROM fields ORDER BY key")]
        writer.writerow(["report_id", "request_id", "received", "event_time", "table_name"] + [cell(k) for k in keys])
        last = 0
        while True:
            # In batches by id: memory stays bounded however large the database.
            reports = tx.fetchall("SELECT id, request_id, received, event_time, table_name FROM reports"
                                  " WHERE id > ? ORDER BY id LIMIT ?", (last, batch))
            if not reports:
                break
            values = {}
            for report_id, key, value in tx.fetchall(
                    "SELECT report_id, key, value FROM fields WHERE report_id > ? AND report_id <= ?",
                    (last, reports[-1][0])):
                values.setdefault(report_id, {})[key] = value
            for report_id, request_id, received, event, table_name in reports:
                fields = values.get(report_id, {})
                writer.writerow([report_id, request_id, utc(received), utc(event), cell(table_name)] +
                                [cell(fields.get(k, "")) for k in keys])
            last = reports[-1][0]
