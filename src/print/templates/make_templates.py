#!/usr/bin/env python3
"""Writes the default print templates (*.srt) and their list (index.txt) of this folder.

The templates are the report engine's XML; run this after changing a layout here, then commit the output.
Every template only uses the data sets, aliases and functions the print windows offer."""
import os
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))


class T:
    def __init__(self, title, width, height, orientation='portrait', paper='Custom', margins=(10, 10, 10, 10),
                 description=None):
        self.title, self.width, self.height, self.orientation, self.paper = title, width, height, orientation, paper
        self.margins = margins
        self.description = description
        self.bands = []
        self.n = 0

    def band(self, kind, name, height, **attrs):
        b = {'kind': kind, 'name': name, 'height': height, 'attrs': attrs, 'objects': []}
        self.bands.append(b)
        return b

    def text(self, band, x, y, w, h, content, name=None, **attrs):
        self.n += 1
        band['objects'].append(('text', name or 'T%d' % self.n, x, y, w, h, content, attrs))

    def line(self, band, x, y, w, h=0, **attrs):
        self.n += 1
        band['objects'].append(('line', 'L%d' % self.n, x, y, w, h, '', attrs))

    def page_number(self, band, x, y, w, h, content, name=None, **attrs):
        self.n += 1
        band['objects'].append(('pageNumber', name or 'P%d' % self.n, x, y, w, h, content, attrs))

    def xml(self):
        def num(v):
            s = ('%.2f' % v).rstrip('0').rstrip('.')
            return s
        head = '<report version="1" title=%s' % quoteattr(self.title)
        if self.description:
            head += ' description=%s' % quoteattr(self.description)
        out = ['<?xml version="1.0" encoding="UTF-8"?>', head + '>']
        l, t, r, b = self.margins
        out.append(' <page paper="%s" width="%s" height="%s" orientation="%s" left="%s" top="%s" right="%s" bottom="%s"/>'
                   % (self.paper, num(self.width), num(self.height), self.orientation, num(l), num(t), num(r), num(b)))
        for band in self.bands:
            attrs = ''.join(' %s=%s' % (k, quoteattr(str(v))) for k, v in band['attrs'].items())
            out.append(' <band kind="%s" name="%s" height="%s"%s>' % (band['kind'], band['name'], num(band['height']), attrs))
            for kind, name, x, y, w, h, content, a in band['objects']:
                extra = ''.join(' %s=%s' % (k, quoteattr(str(v))) for k, v in a.items())
                out.append('  <%s name="%s" x="%s" y="%s" w="%s" h="%s"%s>%s</%s>'
                           % (kind, name, num(x), num(y), num(w), num(h), extra, escape(content), kind))
            out.append(' </band>')
        out.append('</report>')
        return '\n'.join(out) + '\n'


def cell(t, band, x, y, w, h, content, align='hcenter|vcenter', name=None, frame='lrtb', **attrs):
    """A table cell: its text a millimetre off the rules on both sides (a number does not touch the rule on its
    right, a name the one on its left)."""
    t.text(band, x, y, w, h, content, name=name, frame=frame, align=align, padding='1', **attrs)


def inset(x, w, align):
    """A text kept 0.8 mm off the edge of its column it is aligned to (less than the 1 mm in which the .xlsx
    export merges edges, so the columns stay as they are; the text stays a plain value, a number a number)."""
    if align.startswith('left'):
        return x + 0.8, w - 0.8
    if align.startswith('right'):
        return x, w - 0.8
    return x, w


def sides(i, count, top=False):
    """Frame sides of column i of a table row: each rule drawn once (the row above draws the top)."""
    return 'l' + ('t' if top else '') + ('r' if i == count - 1 else '') + 'b'


# ------------------------------------------------------------------------------------------ delivery notes

LINE_COLUMNS = [  # caption, share of the width, line expression, align, format, fit
    ('序号', 7, '[Row]', 'hcenter|vcenter', None, None),
    ('商品名称', 25, '[从表."商品名称"]', 'left|vcenter', None, 'wrap'),
    ('型号规格', 16, '[从表."型号规格"]', 'left|vcenter', None, 'wrap'),
    ('单位', 7, '[从表."单位"]', 'hcenter|vcenter', None, 'shrink'),
    ('数量', 10, '[从表."数量"]', 'right|vcenter', None, None),
    ('单价', 10, '[从表."单价"]', 'right|vcenter', '0.00', None),
    ('金额', 12, '[从表."金额"]', 'right|vcenter', '#,##0.00', None),
    ('备注', 13, '[从表."备注"]', 'left|vcenter', None, 'shrink'),
]


def columns(width, cols):
    total = sum(c[1] for c in cols)
    xs, x = [], 0.0
    for i, c in enumerate(cols):
        w = round(width * c[1] / total, 1) if i < len(cols) - 1 else round(width - x, 1)
        xs.append((x, w) + tuple(c))
        x = round(x + w, 1)
    return xs


def fitting(fit, size):
    """How a long text of a line keeps to its cell: smaller down to a floor size, then wrapped within the row
    (which grows with it), or, for the short columns, cut with its sign at the floor size."""
    if fit is None:
        return {}
    attrs = {'shrink': 'true', 'shrinkMin': '%g' % (size - 2.5)}
    if fit == 'wrap':
        attrs.update(wrap='true', stretch='true')
    return attrs


def delivery_note(title, width, height, margins, size, row, style, description=None):
    """A delivery note whose every sheet carries the header (company, title, number, date, customer) and the
    column titles, the lines, the blank rows up to the minimum, and the totals and signatures on the last
    sheet, which always take the last line along (they never stand alone on a sheet); 第n页 共m页 on each."""
    t = T(title, width, height, margins=margins, paper='A4' if (width, height) == (210, 297) else 'Custom',
          description=description)
    inner = round(width - margins[0] - margins[2], 1)
    small = size - 1
    compact = style == 'compact'
    info_rows = 2 if compact else 3
    ih = row
    title_height = {'compact': 8, 'medium': 14, 'full': 24}[style]
    head = t.band('pageHeader', 'Header', title_height + ih * info_rows + 1)
    if compact:
        t.text(head, 0, 0, inner * 0.62, 8, '[系统设置."公司名称"]', name='Company', size=size + 4, bold='true',
               align='right|vcenter')
        t.text(head, inner * 0.62, 0, inner * 0.38, 8, '  送货单', name='Heading', size=size + 4, bold='true',
               align='left|vcenter')
    elif style == 'medium':
        t.text(head, 0, 0, inner, 7, '[系统设置."公司名称"]', name='Company', size=size + 5, bold='true',
               align='hcenter|vcenter')
        t.text(head, 0, 7, inner * 0.35, 7, '地址：[系统设置."公司地址"]', size=small, align='left|vcenter')
        t.text(head, inner * 0.35, 7, inner * 0.3, 7, '送  货  单', name='Heading', size=size + 4, bold='true',
               align='hcenter|vcenter')
        t.text(head, inner * 0.65, 7, inner * 0.35, 7, '电话：[系统设置."电话"]', size=small, align='right|vcenter')
    else:
        t.text(head, 0, 0, inner, 9, '[系统设置."公司名称"]', name='Company', size=size + 8, bold='true',
               align='hcenter|vcenter')
        t.text(head, 0, 9, inner, 5, '地址：[系统设置."公司地址"]    电话：[系统设置."电话"]    传真：[系统设置."传真"]',
               size=small, align='hcenter|vcenter')
        t.text(head, 0, 15, inner, 9, '送  货  单', name='Heading', size=size + 6, bold='true', align='hcenter|vcenter')
        t.line(head, inner / 2 - 22, 23.5, 44, 0, lineWidth='0.4')
    y = title_height
    half = inner / 2
    third = inner / 3
    left_w = half + third / 2
    t.text(head, 0, y, left_w, ih, '客户名称：[主表."客户名称"]', name='Customer', size=size)
    t.text(head, left_w, y, inner - left_w, ih, 'No：[主表."单据编号"]', name='Number', size=size, align='right|vcenter',
           bold='true')
    if compact:
        t.text(head, 0, y + ih, left_w, ih, '收货地址：[主表."收货地址"]  [主表."收货人"] [主表."收货电话"]', size=size)
        t.text(head, left_w, y + ih, inner - left_w, ih, '日期：[主表."业务日期"]', name='Date', size=size,
               align='right|vcenter', format='yyyy年M月d日')
    else:
        t.text(head, 0, y + ih, left_w, ih, '收货地址：[主表."收货地址"]', size=size)
        t.text(head, left_w, y + ih, inner - left_w, ih, '日期：[主表."业务日期"]', name='Date', size=size,
               align='right|vcenter', format='yyyy年M月d日')
        t.text(head, 0, y + 2 * ih, third, ih, '收货人：[主表."收货人"]', size=size)
        t.text(head, third, y + 2 * ih, third, ih, '电话：[主表."收货电话"]', size=size)
        t.text(head, 2 * third, y + 2 * ih, third, ih, '订单号：[主表."订单号"]', size=size, align='right|vcenter')
    cols = columns(inner, LINE_COLUMNS)
    titles = t.band('columnHeader', 'Columns', row)
    for i, (x, w, cap, _s, _e, _a, _f, _fit) in enumerate(cols):
        cell(t, titles, x, 0, w, row, cap, size=size, bold='true', background='#eeeeee',
             frame=sides(i, len(cols), top=True))
    # the note's header row carries its lines; what it shows is printed at the top of every sheet
    t.band('masterData', 'Note', 0, dataSet='主表')
    lines = t.band('detailData', 'Lines', row, dataSet='从表', stretch='true')
    for i, (x, w, _c, _s, expr, align, fmt, fit) in enumerate(cols):
        attrs = {'size': size}
        if fmt:
            attrs['format'] = fmt
        attrs.update(fitting(fit, size))
        cell(t, lines, x, 0, w, row, expr, align=align, name='LineNo' if i == 0 else None,
             frame=sides(i, len(cols)), **attrs)
    blank = t.band('detailData', 'Blank', row, dataSet='空行')
    for i, (x, w, _c, _s, _e, _a, _f, _fit) in enumerate(cols):
        cell(t, blank, x, 0, w, row, '[空行."序号"]' if i == 0 else '', name='BlankNo' if i == 0 else None, size=size,
             frame=sides(i, len(cols)))
    # totals: the amount in capitals beside the total, then the settlement, then the signatures
    srows = {'compact': 3, 'medium': 4, 'full': 5}[style]
    summary = t.band('reportSummary', 'Summary', row * srows + (0 if compact else 2), keepWithData='true')
    amount_x = cols[6][0]
    cell(t, summary, 0, 0, cols[1][0] + cols[1][1], row, '合计金额（大写）', size=size, bold='true', frame='lb')
    cell(t, summary, cols[2][0], 0, amount_x - cols[2][0], row, '[f数字转大写金额(SUM([从表."金额"]))]', align='left|vcenter',
         name='Capitals', size=size, bold='true', frame='lb')
    cell(t, summary, amount_x, 0, inner - amount_x, row, '¥[SUM([从表."金额"])]', align='left|vcenter', name='Total', size=size, bold='true',
         format='#,##0.00', frame='lrb')
    cell(t, summary, 0, row, inner, row,
         '运费：[主表."运费"]    优惠金额：[主表."优惠金额"]    本单应收：[主表."本单应收"]（[f数字转大写金额([主表."本单应收"])]）',
         align='left|vcenter', size=size, format='#,##0.00', frame='lrb')
    y = 2 * row
    if not compact:
        cell(t, summary, 0, y, inner, row, '备注：[主表."备注"]', align='left|vcenter', size=size, frame='lrb',
             **fitting('shrink', size))
        y += row + 2
    q = inner / 4
    t.text(summary, 0, y, q, row, '制单：[系统设置."当前操作员"]', size=size)
    t.text(summary, q, y, q, row, '经手人：[主表."经手人"]', size=size)
    t.text(summary, 2 * q, y, q, row, '送货人：', size=size)
    t.text(summary, 3 * q, y, q, row, '收货人（签字）：', size=size)
    if style == 'full':
        y += row
        t.text(summary, 0, y, inner, row, '白联：存根    红联：客户    黄联：回单（收货后请签字盖章）', size=small,
               align='hcenter|vcenter', color='#555555')
    foot = t.band('pageFooter', 'Footer', 4 if compact else 6)
    t.page_number(foot, inner - 50, 0, 50, 4 if compact else 6, '第[Page]页 共[TotalPages]页', name='PageNo',
                  size=small - 1, align='right|vcenter')
    return t


# ------------------------------------------------------------------------------------------ reports

def report(title, heading, cols, summed, conditions, landscape=False):
    """cols: (caption = alias, share, align, format)."""
    # the page is named upright; landscape turns it
    t = T(title, 210, 297, orientation='landscape' if landscape else 'portrait', paper='A4')
    width = 297 if landscape else 210
    inner = width - 20
    head = t.band('reportTitle', 'Title', 24)
    t.text(head, 0, 0, inner, 9, '[系统设置."公司名称"]', size=16, bold='true', align='hcenter|vcenter')
    t.text(head, 0, 9, inner, 8, heading, size=14, bold='true', align='hcenter|vcenter')
    t.text(head, 0, 18, inner * 0.7, 6, conditions, size=9)
    t.text(head, inner * 0.7, 18, inner * 0.3, 6, '打印：[系统设置."当前操作员"] [Date]', size=9, align='right|vcenter',
           format='yyyy-MM-dd')
    placed = columns(inner, [(c[0], c[1], None, c[2], c[3]) for c in cols])
    # A ledger: rules across the table between rows, none between columns (a long statement prints fast and
    # reads easily); the header between two rules, the totals under a double rule.
    ch = t.band('columnHeader', 'ColumnHeader', 7)
    t.line(ch, 0, 0, inner, 0, lineWidth='0.4')
    for x, w, cap, _s, _e, align, _f in placed:
        ix, iw = inset(x, w, align)
        t.text(ch, ix, 0, iw, 7, cap, size=9, bold='true', align=align)
    t.line(ch, 0, 7, inner, 0, lineWidth='0.4')
    data = t.band('masterData', 'Rows', 6, dataSet=MAIN[0])
    for x, w, cap, _s, _e, align, fmt in placed:
        attrs = {'size': 9}
        if fmt:
            attrs['format'] = fmt
        ix, iw = inset(x, w, align)
        t.text(data, ix, 0, iw, 6, '[%s."%s"]' % (MAIN[0], cap), align=align, **attrs)
    t.line(data, 0, 6, inner, 0, lineWidth='0.1', color='#888888')
    summ = t.band('reportSummary', 'Summary', 8)
    t.line(summ, 0, 0.4, inner, 0, lineWidth='0.3')
    t.line(summ, 0, 1, inner, 0, lineWidth='0.3')
    for i, (x, w, cap, _s, _e, align, fmt) in enumerate(placed):
        if i == 0:
            ix, iw = inset(x, w, align)
            t.text(summ, ix, 1, iw, 7, '合计', size=9, bold='true', align=align)
        elif cap in summed:
            ix, iw = inset(x, w, align)
            t.text(summ, ix, 1, iw, 7, '[SUM([%s."%s"])]' % (MAIN[0], cap), align=align, size=9, bold='true',
                   format=fmt or '#,##0.00')
    foot = t.band('pageFooter', 'Footer', 6)
    t.page_number(foot, inner - 60, 0, 60, 6, '第[Page]页 共[TotalPages]页', size=8, align='right|vcenter')
    return t


MAIN = ['主表']
MONEY = '#,##0.00'


def main():
    out = []

    def write(kind, name, file, t):
        with open(os.path.join(HERE, file), 'w', encoding='utf-8') as f:
            f.write(t.xml())
        out.append('%s\t%s\t%s' % (kind, name, file))

    write('ShdMb', 'A4送货单', 'shd_a4.srt', delivery_note('送货单', 210, 297, (10, 10, 10, 10), 10, 7, 'full'))
    # 241 mm (9½") pin-feed paper: 12.7 mm on either side are the tear-off strips with the holes
    strips = '连续纸 241 mm 宽（%s）：两边各 12.7 mm 是撕边孔位，所有内容都印在 13 mm 到 228 mm 之间。'
    write('ShdMb', '二等分送货单', 'shd_241x140.srt',
          delivery_note('送货单', 241, 140, (13.5, 6, 13.5, 5), 10, 5.5, 'medium', strips % '二等分，每张 140 mm'))
    write('ShdMb', '三等分送货单', 'shd_241x93.srt',
          delivery_note('送货单', 241, 93.1, (13.5, 4, 13.5, 3), 9, 4.2, 'compact', strips % '三等分，每张 93.1 mm'))

    period = '期间：[统计条件."起日"] 至 [统计条件."止日"]'
    MAIN[0] = '主表'
    write('ShdjTjMb', '标准格式', 'shdjtj.srt', report('送货单对账单', '送货单对账单', [
        ('单据编号', 14, 'left|vcenter', None), ('业务日期', 10, 'hcenter|vcenter', 'yyyy-MM-dd'),
        ('客户名称', 20, 'left|vcenter', None), ('经手人', 8, 'hcenter|vcenter', None),
        ('单据金额', 11, 'right|vcenter', MONEY), ('优惠金额', 10, 'right|vcenter', MONEY),
        ('本单应收', 11, 'right|vcenter', MONEY), ('本单已收', 11, 'right|vcenter', MONEY),
        ('应收余额', 11, 'right|vcenter', MONEY)],
        {'单据金额', '优惠金额', '本单应收', '本单已收', '应收余额'},
        period + '    客户：[统计条件."往来单位名称"]    经手人：[统计条件."经手人名"]', landscape=True))
    MAIN[0] = '明细表'
    write('ShMxTjMb', '标准格式', 'shmxtj.srt', report('送货明细对账单', '送货明细对账单', [
        ('单据编号', 13, 'left|vcenter', None), ('业务日期', 10, 'hcenter|vcenter', 'yyyy-MM-dd'),
        ('客户名称', 16, 'left|vcenter', None), ('商品名称', 18, 'left|vcenter', None),
        ('型号规格', 12, 'left|vcenter', None), ('单位', 6, 'hcenter|vcenter', None),
        ('数量', 9, 'right|vcenter', None), ('单价', 9, 'right|vcenter', '0.00'),
        ('金额', 11, 'right|vcenter', MONEY)],
        {'金额'}, period + '    客户：[统计条件."往来单位名称"]    商品：[统计条件."商品名称"]', landscape=True))
    MAIN[0] = '主表'
    xstj_cols = [('单据总额', 12), ('优惠总额', 12), ('应收总额', 12), ('已收总额', 12), ('应收总余额', 12),
                 ('运费总额', 12)]
    for kind, group, file, heading in [
            ('XstjAnRMb', '日期', 'xstj_r.srt', '销售整体情况报表（按日）'),
            ('XstjAnYMb', '日期', 'xstj_y.srt', '销售整体情况报表（按月）'),
            ('XstjAnNMb', '日期', 'xstj_n.srt', '销售整体情况报表（按年）'),
            ('XstjAnKhMb', '客户名称', 'xstj_kh.srt', '销售整体情况报表（按客户）'),
            ('XstjAnJsrMb', '经手人姓名', 'xstj_jsr.srt', '销售整体情况报表（按经手人）')]:
        cols = [(group, 16, 'left|vcenter', None)] + [(c, s, 'right|vcenter', MONEY) for c, s in xstj_cols]
        write(kind, '标准格式', file, report(heading, heading, cols, {c for c, _ in xstj_cols},
                                            '统计条件：[统计条件."统计条件"]', landscape=True))
    for kind, group, file, heading in [
            ('XsMxtjAnRMb', '日期', 'xsmxtj_r.srt', '销售明细情况报表（按日）'),
            ('XsMxtjAnYMb', '日期', 'xsmxtj_y.srt', '销售明细情况报表（按月）'),
            ('XsMxtjAnNMb', '日期', 'xsmxtj_n.srt', '销售明细情况报表（按年）'),
            ('XsMxtjAnKhMb', '客户名称', 'xsmxtj_kh.srt', '销售明细情况报表（按客户）'),
            ('XsMxtjAnJsrMb', '经手人姓名', 'xsmxtj_jsr.srt', '销售明细情况报表（按经手人）'),
            ('XsMxtjAnSpMb', '商品', 'xsmxtj_sp.srt', '销售明细情况报表（按商品）')]:
        cols = [(group, 30, 'left|vcenter', None), ('总数量', 14, 'right|vcenter', None),
                ('均价', 14, 'right|vcenter', '0.00'), ('总金额', 16, 'right|vcenter', MONEY)]
        write(kind, '标准格式', file, report(heading, heading, cols, {'总数量', '总金额'}, '统计条件：[统计条件."统计条件"]'))

    with open(os.path.join(HERE, 'index.txt'), 'w', encoding='utf-8') as f:
        f.write('# kind<TAB>name<TAB>file: the default templates every new account set starts with\n')
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
