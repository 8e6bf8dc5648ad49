#!/usr/bin/python3
# Prints every filled cell of a workbook as the independent reader xlrd sees it, one per line:
#   <sheet>\t<row>\t<col>\t<number|text>\t<value>
# Numbers print with repr, texts as UTF-8 with tabs, newlines and backslashes escaped.
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
out = sys.stdout.buffer
for s in range(book.nsheets):
    sheet = book.sheet_by_index(s)
    out.write(("sheet\t%d\t%s\t%d\t%d\n" % (s, sheet.name, sheet.nrows, sheet.ncols)).encode("utf-8"))
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            if cell.ctype == xlrd.XL_CELL_NUMBER:
                line = "%d\t%d\t%d\tnumber\t%r\n" % (s, r, c, cell.value)
            else:
                text = str(cell.value).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
                line = "%d\t%d\t%d\ttext\t%s\n" % (s, r, c, text)
            out.write(line.encode("utf-8"))
