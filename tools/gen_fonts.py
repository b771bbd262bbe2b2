#!/usr/bin/env python3
"""Generates the LCD font tables (Mmi/fonts/lcd_fonts.cpp) from the installed X11 fonts.

Sources (Debian packages):
  8 x 10 cells   misc-fixed 6x10 (xfonts-base, public domain)       6x10.pcf.gz
  16 x 20 cells  Terminus 10x20 (xfonts-terminus, SIL OFL 1.1)      ter-u20n_unicode.pcf.gz
  two-cell 32 x 20 glyphs of the Chinese and Japanese characters:
                 GNU Unifont 16x16 (xfonts-unifont, GPL-2+ with the font embedding exception)
                                                                    unifont.pcf.gz

To rerun (the output is committed; rerun only to change the fonts or the character choice):
  apt-get install -y xfonts-base xfonts-terminus xfonts-unifont
  python3 tools/gen_fonts.py [--fonts /usr/share/fonts/X11/misc] [--phrases Mmi/phrases.tbl]
The phrase file, when given, adds every Chinese or Japanese character its texts use to the
two-byte font first; the rest of the 851 places go to the kana, the common punctuation and a
list of common ideographs below, then to the lowest ideographs not yet chosen.

Layout of the tables (see Mmi/fonts.h): the one-byte fonts hold the 145 bytes of kind 1 and 2
of the LCD character set in code order (record 0 the space); the two-byte font holds a "no
glyph" record (code 0, a hollow box) and 851 characters, sorted by cell code. A glyph is placed
in its cell with the font's baseline at the cell's baseline and centred horizontally.
"""

import argparse
import gzip
import os
import struct
import sys

# ---------------------------------------------------------------------------------------------
# The LCD character set (the one-byte characters and the lead bytes of the Unicode pages).

HIDDEN_HIGH = {197, 198, 204, 208, 210, 215, 216, 221, 222, 229, 230, 236, 240, 242, 247, 248,
               253, 254, 255}
LEAD_RANGES = [(1, 4, 0x30), (5, 6, 0xF9), (8, 8, 0x4E), (247, 247, 0x4F), (11, 12, 0x50),
               (14, 31, 0x52), (131, 175, 0x64), (177, 191, 0x91)]
LEAD_ZERO_LOW = 255

# The special glyphs and the Unicode characters drawn for them.
SPECIAL = {127: 0x25C4,  # left-pointing pointer: the previous key
           128: 0x2191,  # upwards arrow: the shift mark of the message line
           129: 0x25BA,  # right-pointing pointer: the next key
           130: 0x25BC}  # down-pointing triangle


def one_byte_codes():
    codes = list(range(32, 127)) + list(SPECIAL) + [176]
    codes += [n for n in range(192, 256) if n not in HIDDEN_HIGH]
    return sorted(codes)


def page_leads():
    leads = {}
    for first, last, page in LEAD_RANGES:
        for lead in range(first, last + 1):
            leads[page + lead - first] = lead
    return leads


def cell_code(cp, leads):
    high, low = cp >> 8, cp & 0xFF
    if high not in leads:
        return None
    if low == 0:
        return (LEAD_ZERO_LOW << 8) | high
    return (leads[high] << 8) | low


# ---------------------------------------------------------------------------------------------
# A reader of PCF font files (the compiled X11 bitmap format).

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100


class Pcf:
    def __init__(self, path):
        with open(path, 'rb') as f:
            data = f.read()
        if path.endswith('.gz'):
            data = gzip.decompress(data)
        if data[:4] != b'\x01fcp':
            raise SystemExit(f'{path}: not a PCF font')
        count = struct.unpack_from('<i', data, 4)[0]
        self.data = data
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from('<iiii', data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset)
        self._read_accelerators()
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()

    def _table(self, kind):
        fmt, offset = self.tables[kind]
        real_fmt = struct.unpack_from('<i', self.data, offset)[0]
        order = '>' if real_fmt & 4 else '<'
        return real_fmt, offset + 4, order

    def _read_accelerators(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        fmt, pos, o = self._table(kind)
        self.ascent, self.descent = struct.unpack_from(o + 'ii', self.data, pos + 8)

    def _read_metrics(self):
        fmt, pos, o = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            n = struct.unpack_from(o + 'H', self.data, pos)[0]
            pos += 2
            for i in range(n):
                m = [b - 0x80 for b in self.data[pos + 5 * i: pos + 5 * i + 5]]
                self.metrics.append(tuple(m))
        else:
            n = struct.unpack_from(o + 'i', self.data, pos)[0]
            pos += 4
            for i in range(n):
                self.metrics.append(struct.unpack_from(o + 'hhhhh', self.data, pos + 12 * i))

    def _read_bitmaps(self):
        fmt, pos, o = self._table(PCF_BITMAPS)
        n = struct.unpack_from(o + 'i', self.data, pos)[0]
        self.offsets = struct.unpack_from(o + '%di' % n, self.data, pos + 4)
        self.bitmap_base = pos + 4 + 4 * n + 16
        self.pad = 1 << (fmt & 3)
        self.msbit = bool(fmt & 8)
        self.msbyte = bool(fmt & 4)
        self.unit = 1 << ((fmt >> 4) & 3)

    def _read_encodings(self):
        fmt, pos, o = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(o + 'hhhhh', self.data, pos)
        pos += 10
        self.encoding = {}
        cols = max2 - min2 + 1
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                i = (b1 - min1) * cols + (b2 - min2)
                g = struct.unpack_from(o + 'H', self.data, pos + 2 * i)[0]
                if g != 0xFFFF:
                    self.encoding[(b1 << 8) | b2] = g

    def glyph(self, cp):
        """(rows of ink as lists of 0/1 across the advance width, ascent, advance) or None."""
        g = self.encoding.get(cp)
        if g is None:
            return None
        lsb, rsb, width, ascent, descent = self.metrics[g][:5]
        w = rsb - lsb
        h = ascent + descent
        stride = (w + self.pad * 8 - 1) // (self.pad * 8) * self.pad if w > 0 else 0
        base = self.bitmap_base + self.offsets[g]
        rows = []
        for y in range(h):
            raw = bytearray(self.data[base + y * stride: base + (y + 1) * stride])
            if not self.msbyte and self.unit > 1:
                for k in range(0, len(raw), self.unit):
                    raw[k:k + self.unit] = raw[k:k + self.unit][::-1]
            row = [0] * max(width, 0)
            for x in range(w):
                byte = raw[x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if self.msbit else (byte >> (x % 8)) & 1
                if bit and 0 <= lsb + x < width:
                    row[lsb + x] = 1
            rows.append((ascent - y, row))
        return rows, width


def render(font, cp, cell_w, cell_h, baseline):
    """The glyph of cp in a cell: cell_h rows of cell_w bits, baseline rows from the top."""
    got = font.glyph(cp)
    if got is None:
        return None
    rows, width = got
    x0 = (cell_w - width) // 2
    cell = [[0] * cell_w for _ in range(cell_h)]
    for above, row in rows:
        y = baseline - above
        if not 0 <= y < cell_h:
            continue
        for x, bit in enumerate(row):
            if bit and 0 <= x0 + x < cell_w:
                cell[y][x0 + x] = 1
    return cell


def pack(cell):
    out = []
    for row in cell:
        for k in range(0, len(row), 8):
            b = 0
            for bit in row[k:k + 8]:
                b = (b << 1) | bit
            out.append(b)
    return out


# ---------------------------------------------------------------------------------------------
# The two-byte characters.

# Common characters of the Chinese and Japanese user-interface texts: refrigeration, HVAC,
# lighting and the controller's menus first, then characters of general frequency.
COMMON = (
    '温度压圧力报警警報除霜霜取设定設定值値系统統時时间間日期付状态態开開关閉阀弁门門风風机機压缩縮'
    '冷凝蒸发発器照明空调調湿传伝感输入出输継继电電模拟擬数字控制菜单単確确认認取消错誤误告保存載读読'
    '込密码碼用户戸利言语語英中文本网網络絡地址住所元位回路组組架柜庫過过热熱吸气気排吐液面源故障复復'
    '运運行停止启起动動自手测試试验験节節能省夜昼白周週末假休祝年月曜火水木金土分秒时点小大上下左右'
    '前后後内外高低最平均限界上限下限偏差差值範围囲設置置换換更新版号号码番號名称称称類类型型式方法'
    '选選择択項项目目录録表示显顯示画画面屏幕页頁戻返回进進入退出終终了完成失败敗成功正常異常异常'
    '有无無効效无效是否全部一二三四五六七八九十百千万個个台号次回天星期午前午後现現在今昨明已未'
    '的了人我在他这中来国到说们为子和你地也得就那要以生会着去之过家学对可她里么心多而好都然没于还'
    '发事只作当想看文无手用主行又如所见经头同已老从两长知民样现分将但身些与高意进把法此实二理美'
    '其种声全工己话儿者向情部名女问力给等几很业间新什打便因重被走第相东政海口使教西再真听世信北'
    '少关并加化由却代军产先山太万市眼体别处总才场师书比员笑性通华报立马命张活难神数件安原车白应'
    '叫死常提感金何反合放做系计或司利受光王果亲界及京务解各任至清物象记边共战干接它许特觉望直服'
    '毛林题建南度统色请交爱让算论百吃义科怎社术结功指思非流每青管夫连远资队跟带花快条院变联权往'
    '展该领传近留红治决保达办武半候必城父强步革深区即求品士转量空甚众技轻程江基派满李息写呢识极'
    '令黄德收脸钱党倒持取设始双历越史商片容研像找友孩站广改议形委早房音际则首据导影失拿香似斯专'
    '石若兵弟谁校志飞观争究包造落视济喜离虽坐集编宝谈府拉黑且随格尽讲布杀微怕母局根曾准团段终乐'
    '切级克精哪官示域读刻医病药食饮茶酒肉鱼菜米饭店买卖价钱费付货物商品仓储送运输箱柜门窗室厅厨'
    '冰冻冷藏鲜温暖湿干燥风扇泵管道阀门压缩机冷凝器蒸发器过滤油液位传感器探头开关继电器接触器熔断'
    '器断路器电压电流功率频率相位接地短路过载欠压过压缺相警告注意危险紧急安全锁解锁登录注销权限'
    '級级別别樣様續续檢检查確定認証証明記録録記帳簿計計算計測測量調整調節節約維持維修修理交換換気'
    '氣汽暖房冷房除湿加湿送風換気扇照度點灯消灯点灯滅灯明暗色彩画像図圖形線線路盤板箱槽缶瓶'
    '實実際際験験験試験検査検出検知器具装置裝置設備設計製造製品製作業務業者員工場廠所店舗舖鋪'
    '東西南北春夏秋冬朝晩夕方毎毎日毎週毎月年度季節曜週時刻分秒半数値計時器定時遅延延長短縮'
    '上昇下降増加減少增減変化變化最大最小平均合計総計總計累積差分比率割合率％度数頻度回数次数'
)

KANA = ([0x3000, 0x3001, 0x3002, 0x3005] + list(range(0x3008, 0x3012)) + [0x301C] +
        list(range(0x3041, 0x3094)) + list(range(0x30A1, 0x30F7)) + [0x30FB, 0x30FC])

DBCS_REAL = 851


def phrase_characters(path):
    if not path or not os.path.exists(path):
        return []
    with open(path, 'rb') as f:
        text = f.read().decode('utf-8', errors='replace')
    return [ord(c) for c in text if ord(c) >= 0x3000]


def choose_dbcs(unifont, leads, phrases_path):
    chosen = []
    seen = set()

    def take(cp):
        if cp in seen or len(chosen) >= DBCS_REAL:
            return
        if cell_code(cp, leads) is None or unifont.glyph(cp) is None:
            return
        seen.add(cp)
        chosen.append(cp)

    for cp in phrase_characters(phrases_path):
        take(cp)
    for cp in KANA:
        take(cp)
    for c in COMMON:
        take(ord(c))
    cp = 0x4E00
    while len(chosen) < DBCS_REAL and cp <= 0x9FFF:
        take(cp)
        cp += 1
    if len(chosen) < DBCS_REAL:
        raise SystemExit('not enough two-byte glyphs')
    return chosen


# ---------------------------------------------------------------------------------------------
# Output.

def hex_bytes(values):
    return ', '.join('0x%02x' % v for v in values)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--fonts', default='/usr/share/fonts/X11/misc')
    ap.add_argument('--phrases', default=None)
    ap.add_argument('--out', default=os.path.join(os.path.dirname(__file__), '..', 'Mmi',
                                                  'fonts', 'lcd_fonts.cpp'))
    args = ap.parse_args()

    small = Pcf(os.path.join(args.fonts, '6x10.pcf.gz'))
    large = Pcf(os.path.join(args.fonts, 'ter-u20n_unicode.pcf.gz'))
    unifont = Pcf(os.path.join(args.fonts, 'unifont.pcf.gz'))
    leads = page_leads()

    lines = [
        '// Generated by tools/gen_fonts.py from misc-fixed 6x10 (xfonts-base, public domain),',
        '// Terminus 10x20 (xfonts-terminus, SIL OFL 1.1) and GNU Unifont (xfonts-unifont,',
        '// GPL-2+ with the font embedding exception). Do not edit; rerun the generator.',
        '#include "Mmi/fonts.h"',
        '',
    ]

    codes = one_byte_codes()
    assert len(codes) == 145, len(codes)
    small_recs, large_recs = [], []
    for code in codes:
        cp = SPECIAL.get(code, code)
        s = render(small, cp, 8, 10, small.ascent)
        lg = render(large, cp, 16, 20, large.ascent)
        if s is None or lg is None:
            raise SystemExit('missing glyph U+%04X' % cp)
        small_recs.append([code] + pack(s) + [0])
        large_recs.append([0, code] + pack(lg))

    lines.append('const lcd_small_glyph lcd_font_small[LCD_FONT_GLYPHS] = {')
    for r in small_recs:
        lines.append('    {0x%02x, {%s}, 0},' % (r[0], hex_bytes(r[1:11])))
    lines.append('};')
    lines.append('')
    lines.append('const lcd_large_glyph lcd_font_large[LCD_FONT_GLYPHS] = {')
    for r in large_recs:
        rows = ', '.join('{0x%02x, 0x%02x}' % (r[2 + 2 * i], r[3 + 2 * i]) for i in range(20))
        lines.append('    {0x00, 0x%02x, {%s}},' % (r[1], rows))
    lines.append('};')
    lines.append('')

    # Two-byte font: the glyph 16 pixels wide centred in the two cells' 32, baseline of the
    # large font.
    chosen = choose_dbcs(unifont, leads, args.phrases)
    box = [[0] * 32 for _ in range(20)]
    for y in range(3, 18):
        for x in range(6, 26):
            if y in (3, 17) or x in (6, 25):
                box[y][x] = 1
    recs = [(0, pack(box))]
    for cp in chosen:
        recs.append((cell_code(cp, leads), pack(render(unifont, cp, 32, 20, large.ascent))))
    recs.sort(key=lambda r: r[0])
    assert len(recs) == 852
    lines.append('const lcd_dbcs_glyph lcd_font_large_dbcs[LCD_FONT_DBCS_GLYPHS] = {')
    for code, rows in recs:
        body = ', '.join('{%s}' % hex_bytes(rows[4 * i:4 * i + 4]) for i in range(20))
        lines.append('    {0x%02x, 0x%02x, {%s}},' % (code >> 8, code & 0xFF, body))
    lines.append('};')
    lines.append('')

    # The placeholder of the 8 x 10 formats: the small font's question mark in each half.
    q = render(small, ord('?'), 8, 10, small.ascent)
    qrows = pack(q)
    lines.append('const uint8_t dbcs_placeholder_glyph[LCD_FONT_SMALL_ROWS][2] = {')
    lines.append('    ' + ', '.join('{0x%02x, 0x%02x}' % (b, b) for b in qrows) + ',')
    lines.append('};')

    out = os.path.normpath(args.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    print('wrote %s: 145 one-byte glyphs, %d two-byte glyphs' % (out, len(recs)))


if __name__ == '__main__':
    sys.exit(main())
