#!/usr/bin/python3
"""Reads saved reports back the way other programs do and checks them.

  report_check.py table KIND CSV FILE  the XLSX or JSON save equals the CSV
                                       save cell for cell, with numbers as
                                       numbers (KIND: roster, mastered,
                                       summary); prints what else it found
  report_check.py html FILE            parses the page strictly; prints rows=N
  report_check.py browser FILE         opens the page in headless Chromium;
                                       prints rows=N (from the DOM), pages=N
                                       (of its print to PDF), blank=0|1, or
                                       skip: and why
Any fault prints "fail:" and the reason.
"""
import csv, datetime, io, json, os, re, shutil, struct, subprocess, sys, tempfile, zlib

TEXT_COLUMNS = ("Student", "User ID", "Value")


def fail(why):
    print("fail: " + why)
    sys.exit(1)


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


def is_number_column(kind, row, column, header):
    """A, S and H values of the class summary are numbers; T a duration."""
    if kind != "summary" or header[column] in TEXT_COLUMNS:
        return None
    return "duration" if row[header.index("Value")] == "T" else "integer"


def minutes_text(value):
    if isinstance(value, datetime.timedelta):
        minutes = round(value.total_seconds() / 60)
    elif isinstance(value, datetime.time):
        minutes = value.hour * 60 + value.minute
    elif isinstance(value, datetime.datetime):
        minutes = round((value - datetime.datetime(1899, 12, 30)).total_seconds() / 60)
    else:
        fail("a duration read back as %r" % (value,))
    return "%d:%02d" % divmod(minutes, 60)


def check_cell(kind, header, csv_row, column, value, where):
    text = csv_row[column]
    if text == "":
        if value not in (None, ""):
            fail("%s: %r where the CSV is empty" % (where, value))
        return
    number = is_number_column(kind, csv_row, column, header)
    if number == "duration" and ":" in text:
        shown = value if isinstance(value, str) else minutes_text(value)
        if isinstance(value, str) and where.startswith("xlsx"):
            fail("%s: a duration stored as text %r" % (where, value))
        if shown != text:
            fail("%s: %r for %r" % (where, shown, text))
    elif number == "integer":
        if type(value) is not int or str(value) != text:
            fail("%s: %r (%s) for the number %s" % (where, value, type(value).__name__, text))
    elif not isinstance(value, str) or value != text:
        fail("%s: %r for the text %r" % (where, value, text))


def check_xlsx(kind, rows, path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    if len(book.worksheets) != 1:
        fail("%d sheets" % len(book.worksheets))
    if sheet.freeze_panes != "A2":
        fail("the frozen panes are %r" % sheet.freeze_panes)
    got = [list(r) for r in sheet.iter_rows(values_only=True)]
    if len(got) != len(rows):
        fail("%d rows for the CSV's %d" % (len(got), len(rows)))
    header = rows[0]
    for c, name in enumerate(header):
        if got[0][c] != name:
            fail("header cell %d is %r" % (c, got[0][c]))
        letter = openpyxl.utils.get_column_letter(c + 1)
        widest = max(len(r[c]) for r in rows)
        width = sheet.column_dimensions[letter].width
        if width is None or width < widest:
            fail("column %s is %r wide for a cell of %d" % (letter, width, widest))
    for r in range(1, len(rows)):
        line = got[r] + [None] * (len(header) - len(got[r]))
        for c in range(len(header)):
            check_cell(kind, header, rows[r], c, line[c], "xlsx row %d column %d" % (r + 1, c + 1))
            cell = sheet.cell(row=r + 1, column=c + 1)
            if is_number_column(kind, rows[r], c, header) == "duration" and ":" in rows[r][c]:
                if cell.number_format != "[h]:mm":
                    fail("a duration shown as %r" % cell.number_format)
    props = book.properties
    print("sheet=" + sheet.title)
    print("title=" + (props.title or ""))
    print("subject=" + (props.subject or ""))


def check_json(kind, rows, path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if data.get("report") != kind:
        fail("report %r" % data.get("report"))
    if data["columns"] != rows[0]:
        fail("columns %r" % data["columns"])
    if len(data["rows"]) != len(rows) - 1:
        fail("%d rows for the CSV's %d" % (len(data["rows"]), len(rows) - 1))
    for r, row in enumerate(data["rows"]):
        if len(row) != len(rows[0]):
            fail("row %d has %d cells" % (r + 1, len(row)))
        for c, value in enumerate(row):
            check_cell(kind, rows[0], rows[r + 1], c, value, "json row %d column %d" % (r + 1, c + 1))
    for key in ("class", "teacher", "program", "unit", "lesson", "run_date"):
        if key in data:
            print("%s=%s" % (key, data[key]))


def count_rows(document):
    """Table rows of the body, or the runs of a parent report."""
    ns = "{http://www.w3.org/1999/xhtml}"
    rows = sum(1 for body in document.iter(ns + "tbody") for _ in body.iter(ns + "tr"))
    for ol in document.iter(ns + "ol"):
        if ol.get("class") == "runs":
            rows += sum(1 for li in ol if li.tag == ns + "li")
    return rows


def parse_strict(data):
    import html5lib
    parser = html5lib.HTMLParser(strict=True)
    try:
        return parser.parse(data)
    except html5lib.html5parser.ParseError as e:
        fail("not valid HTML: %s" % e)


def png_not_blank(path):
    """Whether the pixels of a PNG (8-bit, not interlaced) are not all alike."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat, width, height, depth, colour = 8, b"", 0, 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    previous = bytearray(stride)
    seen = set()
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + a) & 255
            elif filter_type == 2:
                line[i] = (line[i] + b) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filter_type == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        seen.add(bytes(line[:channels * 8]))
        seen.update(bytes(line[i:i + channels]) for i in range(0, stride, channels * 16))
        previous = line
        if len(seen) > 1:
            return True
    return False


def check_browser(path):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        print("skip: chromium is not installed")
        return
    with tempfile.TemporaryDirectory(prefix="tov-chromium-") as profile:
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        url = "file://" + os.path.abspath(path)
        run = lambda *extra: subprocess.run([browser] + flags + list(extra) + [url], capture_output=True,
                                            timeout=120)
        # The DOM as the browser built it (serialized without its doctype).
        import html5lib
        dom = run("--dump-dom").stdout
        print("rows=%d" % count_rows(html5lib.parse(dom)))
        shot, pdf = os.path.join(profile, "shot.png"), os.path.join(profile, "print.pdf")
        run("--screenshot=" + shot, "--window-size=1024,768")
        if not os.path.exists(shot):
            fail("no screenshot")
        print("blank=%d" % (0 if png_not_blank(shot) else 1))
        run("--print-to-pdf=" + pdf, "--no-pdf-header-footer")
        if not os.path.exists(pdf):
            fail("no print to PDF")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
        if pages is None:
            fail("pdfinfo read no page count")
        print("pages=" + pages.group(1))


def main():
    mode = sys.argv[1]
    if mode == "table":
        kind, csv_path, path = sys.argv[2:5]
        rows = read_csv(csv_path)
        (check_xlsx if path.lower().endswith(".xlsx") else check_json)(kind, rows, path)
    elif mode == "html":
        with open(sys.argv[2], "rb") as f:
            print("rows=%d" % count_rows(parse_strict(f.read())))
    elif mode == "browser":
        check_browser(sys.argv[2])
    print("ok")


main()
