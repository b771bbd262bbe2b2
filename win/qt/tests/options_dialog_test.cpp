// The Options dialog and the colour chooser on Qt (offscreen): the categories and the buttons of
// each page, a colour button through the real chooser (OK and Cancel) with its caption and
// custom colours, Apply and Cancel of the whole dialog run modally, and the previews drawn in
// the working colours.
// The kernel fixture comes before any Qt header: Qt defines "slots" as a word.
#include "kernel/tests/kernel_fixture.h"
#include "win/qt/options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "text/phrases.h"
#include "platform/loop.h"
#include "platform/tests/text_file.h"
#include "win/lcd_geometry.h"
#include "win/menu_registry.h"
#include "win/qt/event_dispatcher.h"
#include "win/qt/lcd_painter.h"
#include "win/qt/phrase_menus.h"
#include "win/qt/tests/qt_test_app.h"
#include "win/settings.h"
#include "ids/field_phrases.h"
#include "ids/message_phrases.h"

// The names of this file are its own also where it is compiled in a batch with others.
namespace options_dialog_test_file {

namespace {

namespace fs = std::filesystem;

QColor Qc(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

class OptionsDialogTest : public kernel_test::Kernel_fixture {
protected:
    void SetUp() override
    {
        Kernel_fixture::SetUp();
        Qt_test_app();
        platform::Loop_init(platform::Clock_mode::virtual_time, 1765699200);
        Watch_qt_wakeup();
        Install_qt_menu_backend();
        Build_phrase_table();
        char tmpl[] = "/tmp/win38_optdlg_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = (dir / "QRA47.INI").string();
        Set_settings_file_path(file.c_str());
        saved_ok = bColorIconsOK;
        bColorIconsOK = 1;
        ReadOptionSettings();
        Install_qt_options_host();
    }
    void TearDown() override
    {
        Reset_options_host();
        Set_settings_file_path(nullptr);
        ReadOptionSettings();
        bColorIconsOK = saved_ok;
        fs::remove_all(dir);
        Kernel_fixture::TearDown();
    }
    std::string Text() const { return test_files::Read_text(file); }

    fs::path dir;
    std::string file;
    int saved_ok = 1;
};

// Acts on the first visible top-level widget of type T once it shows, while run() runs.
template <class T>
void While_showing(const std::function<void(T*)>& act, const std::function<void()>& run)
{
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                timer.stop();
                act(d);
                return;
            }
    });
    timer.start();
    run();
    timer.stop();
}

// Once the application was told to quit, every nested loop returns at once.
bool Application_quitting()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&] { probe.exit(0); });
    return probe.exec() != 0;
}

bool On_screen(QPushButton* b) { return b->x() < 5000 && b->width() > 0; }

TEST_F(OptionsDialogTest, CategoriesAndPageButtons)
{
    for (int ok : {1, 0}) {
        bColorIconsOK = ok;
        OptionsDialog d(nullptr);
        d.show();
        ASSERT_EQ(d.categories()->count(), ok ? 3 : 2);
        EXPECT_EQ(d.categories()->item(0)->text(), Lcd_text_to_unicode(PhraseText(FPH_Color)));
        EXPECT_EQ(d.pageTitle()->text(), Lcd_text_to_unicode(PhraseText(MPH_Select_main_window_colors)));
        EXPECT_TRUE(On_screen(d.button(OPT_TEXT)));
        EXPECT_FALSE(On_screen(d.button(OPT_TRACE1)));
        EXPECT_FALSE(On_screen(d.button(OPT_ICON_MONO)));
        d.categories()->setCurrentRow(1);
        EXPECT_EQ(d.state().page, 1);
        EXPECT_EQ(d.pageTitle()->text(), Lcd_text_to_unicode(PhraseText(MPH_Select_graph_colors)));
        EXPECT_FALSE(On_screen(d.button(OPT_TEXT)));
        for (int id = OPT_GRAPH_BACK; id <= OPT_GRAPH_DEFAULT; ++id) EXPECT_TRUE(On_screen(d.button(id))) << id;
        // The buttons of a page stand in one column, inside the page.
        EXPECT_EQ(d.button(OPT_TRACE1)->x(), d.button(OPT_GRAPH_BACK)->x());
        EXPECT_GT(d.button(OPT_TRACE1)->y(), d.button(OPT_GRAPH_BACK)->y());
        EXPECT_TRUE(d.pageRect().contains(d.button(OPT_GRAPH_DEFAULT)->geometry()));
    }
}

TEST_F(OptionsDialogTest, ColourButtonRunsTheChooserTitledByTheButton)
{
    if (Application_quitting()) GTEST_SKIP() << "an earlier test made the application quit";
    OptionsDialog d(nullptr);
    d.show();
    d.categories()->setCurrentRow(1);
    options_custom_colours[3] = 0x0A0B0C;
    QString caption;
    While_showing<QColorDialog>(
        [&](QColorDialog* c) {
            caption = c->windowTitle();
            EXPECT_EQ(c->currentColor(), Qc(crLine[2]));
            EXPECT_EQ(QColorDialog::customColor(3), Qc(0x0A0B0C));
            QColorDialog::setCustomColor(5, Qc(0x332211));
            c->setCurrentColor(Qc(0x123456));
            c->accept();
        },
        [&] { d.command(3508); });
    EXPECT_EQ(caption, Lcd_text_to_unicode(PhraseText(3508)));
    EXPECT_EQ(d.state().line[2], 0x123456u);
    EXPECT_EQ(crLine[2], 0xFF0000u);
    EXPECT_EQ(options_custom_colours[5], 0x332211u);
    EXPECT_NE(Text().find("cr06=3351057"), std::string::npos);

    While_showing<QColorDialog>(
        [&](QColorDialog* c) {
            c->setCurrentColor(Qc(0x999999));
            c->reject();
        },
        [&] { d.command(3508); });
    EXPECT_EQ(d.state().line[2], 0x123456u);
}

TEST_F(OptionsDialogTest, ModalApplyCommitsAndCancelDiscards)
{
    if (Application_quitting()) GTEST_SKIP() << "an earlier test made the application quit";
    const uint32_t before = crFgMmi;
    While_showing<OptionsDialog>(
        [&](OptionsDialog* d) {
            d->command(OPT_ICON_MONO);
            d->button(OPT_CANCEL)->click();
        },
        [&] { EXPECT_EQ(Qt_options_dialog(), 0); });
    EXPECT_EQ(clrIcons, 1);
    EXPECT_EQ(crFgMmi, before);
    EXPECT_EQ(Text().find("ColorIcons"), std::string::npos);

    While_showing<OptionsDialog>(
        [&](OptionsDialog* d) {
            d->command(OPT_ICON_MONO);
            d->command(OPT_DEFAULT);
            d->button(OPT_APPLY)->click();
        },
        [&] { EXPECT_EQ(Qt_options_dialog(), 1); });
    EXPECT_EQ(clrIcons, 0);
    EXPECT_EQ(crBgMmi, 0xC0C0C0u);
    EXPECT_NE(Text().find("ColorIcons=0"), std::string::npos);
    EXPECT_NE(Text().find("crMmiBk38=12632256"), std::string::npos);
}

TEST_F(OptionsDialogTest, PreviewsShowTheWorkingColours)
{
    options_state s{};
    Options_open(&s);
    s.back = 0x00FF00;
    s.text = 0x0000FF;
    s.graph = 0xFF0000;
    const QImage menu = Draw_options_preview(s, OPT_PAGE_COLOR, QSize(240, 270), 28);
    EXPECT_EQ(menu.pixelColor(239, 269), Qc(s.back));
    // The date line stands in inverse at the top left.
    EXPECT_EQ(menu.pixelColor(1, 1), Qc(s.text));
    const QImage graph = Draw_options_preview(s, OPT_PAGE_GRAPH, QSize(240, 270), 28);
    EXPECT_EQ(graph.pixelColor(239, 269), Qc(s.graph));
    // The tick marks are the complement of the graph colour.
    bool tick = false;
    for (int y = 0; y < 270 && !tick; ++y) tick = graph.pixelColor(1, y) == Qc(~s.graph & 0xFFFFFF);
    EXPECT_TRUE(tick);
    // Trace 5 is drawn in its colour somewhere.
    bool trace = false;
    for (int y = 0; y < 270 && !trace; ++y)
        for (int x = 0; x < 240 && !trace; ++x) trace = graph.pixelColor(x, y) == Qc(s.line[4]);
    EXPECT_TRUE(trace);
}

}  // namespace

}  // namespace options_dialog_test_file
