// The LCD window's host font: DejaVu Sans Mono registered by file for the monospaced face
// names the settings may carry, fonts made to a Windows-style cell height, and their metrics.
#include "win/qt/lcd_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include "win/settings.h"

namespace {

const char* const dejavu_files[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
};
// The face for the characters DejaVu lacks (Chinese and Japanese): the monospaced member of
// WenQuanYi Micro Hei (Debian's fonts-wqy-microhei).
const char cjk_file[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char cjk_face[] = "WenQuanYi Micro Hei Mono";
QString cjk_family;
// Face names that stand for a monospaced font on the machines the settings come from.
const char* const substituted_faces[] = {"Courier", "Courier New", "Lucida Console", "Fixedsys", "Terminal",
                                         "Consolas", "FixedSys"};

bool registered = false;
bool register_result = false;

// One font made lately: making a font of a given cell height takes a few metric probes.
struct font_memo {
    bool valid;
    QString face;
    int height, width, weight;
    QFont font;
};
font_memo memo = {};

QFont Base_font(const lcd_font_rec& rec)
{
    QFont f(QString::fromLatin1(rec.face_name));
    // Characters the face lacks come from the CJK face rather than from whatever font the
    // machine would pick.
    // (A list of families takes no substitution: the face goes in as what it stands for.)
    if (!cjk_family.isEmpty()) f.setFamilies({QFont::substitute(QString::fromLatin1(rec.face_name)), cjk_family});
    f.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    f.setFixedPitch(true);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setWeight(rec.weight >= 600 ? QFont::Bold : QFont::Normal);
    return f;
}

}  // namespace

bool Register_lcd_fonts()
{
    if (registered) return register_result;
    registered = true;
    QString family;
    for (const char* file : dejavu_files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id >= 0 && family.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) family = families.first();
        }
    }
    const int cjk = QFontDatabase::addApplicationFont(QString::fromLatin1(cjk_file));
    if (cjk >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(cjk);
        const QString wanted = QString::fromLatin1(cjk_face);
        cjk_family = families.contains(wanted) ? wanted : families.value(0);
    }
    if (family.isEmpty()) family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    else register_result = true;
    for (const char* face : substituted_faces) QFont::insertSubstitution(QString::fromLatin1(face), family);
    memo.valid = false;
    return register_result;
}

void Fit_font_to_cell_height(QFont& f, int height)
{
    if (height < 1) height = 1;
    int size = height;
    for (; size > 1; --size) {
        f.setPixelSize(size);
        if (QFontMetrics(f).height() <= height) break;
    }
    f.setPixelSize(size);
}

QFont Make_lcd_font(const lcd_font_rec& rec, int height, int width)
{
    Register_lcd_fonts();
    const QString face = QString::fromLatin1(rec.face_name);
    if (memo.valid && memo.face == face && memo.height == height && memo.width == width && memo.weight == rec.weight)
        return memo.font;

    QFont f = Base_font(rec);
    Fit_font_to_cell_height(f, height);
    if (width > 0) {
        const int natural = QFontMetrics(f).averageCharWidth();
        if (natural > 0 && natural != width) {
            int stretch = (width * 100 + natural / 2) / natural;
            if (stretch < 1) stretch = 1;
            if (stretch > 4000) stretch = 4000;
            f.setStretch(stretch);
        }
    }
    memo = {true, face, height, width, rec.weight, f};
    return f;
}

QFont Make_lcd_font(const lcd_font_rec& rec) { return Make_lcd_font(rec, rec.height, rec.width); }

lcd_text_metric Lcd_font_metrics(const QFont& font)
{
    const QFontMetrics fm(font);
    lcd_text_metric tm = {};
    tm.ascent = fm.ascent();
    tm.descent = fm.descent();
    tm.height = tm.ascent + tm.descent;
    tm.internal_leading = tm.height - font.pixelSize() > 0 ? tm.height - font.pixelSize() : 0;
    tm.external_leading = fm.leading() > 0 ? fm.leading() : 0;
    tm.ave_char_width = fm.horizontalAdvance(QLatin1Char('x'));
    tm.max_char_width = fm.maxWidth();
    return tm;
}

bool Lcd_font_metrics_hook(const lcd_font_rec& font, int height, int width, lcd_text_metric* out)
{
    if (!out) return false;
    *out = Lcd_font_metrics(Make_lcd_font(font, height, width));
    return out->height > 0 && out->ave_char_width > 0;
}
