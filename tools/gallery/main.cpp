// nk_ui_gallery: every control of src/ui in every state, in one window.
//   nk_ui_gallery [--png <file>] [--alert <file>] [--overlay <file>] [--dialog <file>] [--toolbar <file>]
//                 [--documents [<file>]]
// With --png the window is drawn once into the file and the program ends;
// --alert and --overlay do the same for an alert window and for the
// loading overlay under a toast, --toolbar for the left toolbar's items by
// tag, state and hover with the recording controls and the rate view, and
// --documents for the documents pane's row cells, page list and pen options
// (run it under xvfb-run to look at the controls without a desktop).
#include "DocumentRows.h"
#include "meeting/toolbar/QNLeftBytesStatePopover.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/toolbar/QNMeetingRecorderView.h"
#include "center/QNMeetingCenter.h"
#include "ui/MyCommonView.h"
#include "ui/MyMeetingWindowController.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNDismissAlertController.h"
#include "ui/QNMeetingBaseLoading.h"
#include "ui/QNMeetingBaseView.h"
#include "ui/QNMeetingWindow.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNEventWindow.h"
#include "ui/MyFlashLightView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseCustomView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNTableView.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNStateButton.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTimer>
#include <cstdio>

namespace {

// row() subtracts from kH, so a new height changes the y of every frame made with it while the
// distance from the top edge stays the same. The first caption, top 12 and height 18, gets y = 700
// - 12 - 18 = 670.
constexpr double kW = 780, kH = 700;

// Frames are y up: a row `top` points below the window's top edge.
QRectF row(double x, double top, double w, double h) { return QRectF(x, kH - top - h, w, h); }

// The width of 740 is the window's 780 less 20 on either side, which suits captions that start at
// x = 20.
void caption(QWidget* parent, double x, double top, const QString& text) {
    auto* label = new QNBaseLabel(row(x, top, 740, 18), parent);
    label->setText(text);
    label->setTextColor(QColor(90, 90, 90));
}

// Forces a look: 0 normal, 1 hover, 2 pressed, 3 state on, 4 disabled.
void forceLook(QNBaseButton* b, int look) {
    // A pressed button is also under the pointer, so look 2 sets both mouse flags and look 1 only
    // this one. Each call writes all five properties, so nothing of an earlier look carries over.
    b->setIsMouseEnter(look == 1 || look == 2);
    b->setIsMouseDown(look == 2);
    b->setState(look == 3 ? 1 : 0);
    b->setEnabled(look != 4);
    b->setIsDrawEnter(false);
}

// Indexed by the same number that forceLook takes, so the order here must follow its looks. The
// entries are narrow strings, hence the QString::fromUtf8 where they are used.
const char* kLooks[] = {"正常", "悬停", "按下", "选中", "禁用"};

// Hover, pressed and border colours follow from base, while the checked and disabled ones are
// fixed and so match across buttons. For QColor(34, 144, 255), darker(120) takes the HSV value
// from 255 to about 212; lighter(115) finds the value already at its maximum and lowers the
// saturation instead. Radius, font and colours set earlier on the button are overwritten, so
// anything that should differ has to be set after this call.
void styleDialogButton(QNBaseButton* b, const QColor& base) {
    b->setIsDrawFill(true);
    b->setIsDrawStroke(true);
    b->setXRadius(15);
    b->setYRadius(15);
    b->setRectFill(base);
    b->setOverFill(base.lighter(115));
    b->setDownFill(base.darker(120));
    b->setCheckFill(QColor(250, 160, 40));
    b->setDisableFill(QColor(210, 210, 210));
    b->setRectStroke(base.darker(130));
    b->setFontColor(Qt::white);
    b->setDisableColor(QColor(150, 150, 150));
    // setPointSize returns nothing, so a lambda called on the spot builds the font inside the
    // argument.
    b->setFont([] { QFont f; f.setPointSize(13); return f; }());
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before any widget is created; every mode below ends in this object's exec().
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Gives the argument after the flag, or an empty string. indexOf yields -1 for an absent flag
    // and index 0 is the program itself, so both fail the first test; a flag in last place fails
    // the second. For "--png out.png", at is 1 and args.at(2) is the file name.
    auto option = [&args](const char* name) {
        const int at = int(args.indexOf(QLatin1String(name)));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    // The modes are tested in the order documents, dialog, toolbar, overlay, alert, and each one
    // returns. The first one that applies therefore wins, and --png counts only when none of them
    // was taken.
    const QString png = option("--png");
    const QString alertPng = option("--alert");
    const QString dialogPng = option("--dialog");
    // Tested by presence and not through option(), because this flag also works without a file
    // name.
    if (args.contains(QLatin1String("--documents"))) {
        QWidget* rows = makeDocumentRowsWindow();
        const QString rowsPng = option("--documents");
        // option() hands back whatever follows the flag. For "--documents --png a.png" that is
        // "--png", so a value that starts with two dashes counts as no file and the window stays
        // open.
        if (rowsPng.isEmpty() || rowsPng.startsWith(QLatin1String("--"))) return app.exec();
        // The timer can fire only once exec() below runs the event loop, which leaves time for the
        // window to be shown and laid out. The lambda refers to locals of this block; they stay
        // alive because exec() returns before the block ends. The other modes depend on the same
        // arrangement.
        QTimer::singleShot(300, [&]() {
            // grab() paints the widget with its children into a pixmap. save() takes the image
            // format from the file's extension and returns false when it cannot write.
            const bool ok = rows->grab().save(rowsPng);
            std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(rowsPng));
            // The number becomes the return value of exec() and so the program's exit status,
            // which lets a script notice a failed write.
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }
    if (!dialogPng.isEmpty()) {
        struct NameDialog : QNMeetingBaseView {
            NameDialog() : QNMeetingBaseView(QRectF(0, 0, 420, 260)) {
                // The base part is complete at this point and virtual calls land in NameDialog, so
                // a call to viewTitleString made from these steps reaches the override below; from
                // the base constructor it would not. Both steps run before containerView() is used
                // as a parent.
                initAllVariable();
                installAllSubviews();
                auto* label = MyCommonView::stringLabelWithRect(QRectF(0, 60, 360, 20), QStringLiteral("请输入在会议中显示的名字："));
                label->setParent(containerView());
                // The factory is given no parent, and QWidget::setParent moves a widget to (0, 0)
                // of its new parent, so the frame has to be set again afterwards. The same goes
                // for the other widgets made this way below; keep both copies of a rectangle
                // equal.
                label->setFrame(QRectF(0, 60, 360, 20));
                // With y counted upwards the field spans 16 to 46, so the label, which starts at
                // 60, stands above it.
                auto* field = MyCommonView::textFieldWithRect(QRectF(0, 16, 360, 30), QStringLiteral("昵称"));
                field->setParent(containerView());
                field->setFrame(QRectF(0, 16, 360, 30));
            }
            QString viewTitleString() const override { return QStringLiteral("修改名字"); }
        };
        auto* controller = new MyMeetingWindowController(QRectF(0, 0, 420, 260),
                                                         MyMeetingWindowController::WindowClass::QNMeetingWindow);
        controller->setContent(new NameDialog(), std::make_unique<QNCoreViewController>());
        // The result of the cast is used at once, so it depends on the WindowClass passed above:
        // change the two together.
        qobject_cast<QNMeetingWindow*>(controller->window())->setTitle(QStringLiteral("设置"));
        controller->window()->show();
        QTimer::singleShot(300, [&]() {
            const bool ok = controller->window()->grab().save(dialogPng);
            std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(dialogPng));
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }
    const QString toolbarPng = option("--toolbar");
    if (!toolbarPng.isEmpty()) {
        // A row per tag: state 0, state 0 under the pointer, state 1, state 1
        // under the pointer, the triangle under the pointer, the spinner.
        const qint64 tags[] = {1, 3, 4, 5, 6, 7, 8, 9};
        // The stage comes to 40 + 6 * 116 = 736 wide and 8 * 88 + 150 = 854 high. The extra 150 is
        // a strip at the bottom for the rate view (y 20 to 58) and the recorder views (y 90 to
        // 132).
        const double w = 116, h = 88, labelW = 40;
        const double stageH = h * 8 + 150;
        auto* stage = new QNBaseView(QRectF(0, 0, labelW + w * 6, stageH));
        stage->setIsDrawFill(true);
        stage->setRectFill(QColor(246, 246, 246));
        stage->setGeometry(40, 40, int(labelW + w * 6), int(stageH));
        for (int row = 0; row < 8; ++row) {
            // Rows are laid from the top down in y-up coordinates: row 0 starts at 854 - 88 = 766
            // and row 7 at 150, right above the bottom strip. The row() helper cannot serve here,
            // since it flips against kH and the loop variable hides its name.
            const double y = stageH - h * (row + 1);
            // Half the row height less half the label's own 20 centres the tag: it starts 44 - 10
            // = 34 above the row's base.
            auto* tagLabel = MyCommonView::stringLabelWithRect(QRectF(4, y + h / 2 - 10, labelW - 4, 20),
                                                               QString::number(tags[row]));
            tagLabel->setParent(stage);
            tagLabel->setFrame(QRectF(4, y + h / 2 - 10, labelW - 4, 20));
            for (int column = 0; column < 6; ++column) {
                auto* item = new QNLeftToolBarItemView(QRectF(labelW + w * column, y, w, h), tags[row], QString(), stage);
                item->setItemState(column >= 2 && column <= 3 ? 1 : 0);
                if (column == 1 || column == 3) {
                    // No real pointer is involved, so hover is set in two places: the flag on the
                    // button and the item's own enter handler, called with a null event.
                    item->leftBaseButton()->setIsMouseEnter(true);
                    item->mouseEntered(nullptr);
                } else if (column == 4) {
                    item->rightBaseButton()->setIsMouseEnter(true);
                    item->mouseEntered(nullptr);
                } else if (column == 5) {
                    item->startAnimation();
                }
            }
        }
        // Kept as double and turned back into qint64 where the status is set.
        const double recorderStates[] = {0, QNMeetingCenter::kRecording, QNMeetingCenter::kRecordingPaused};
        for (int i = 0; i < 3; ++i) {
            // The status is one value in a shared object, so it has to be set before the view of
            // this pass is created and refreshed. After the loop it stays at kRecordingPaused.
            QNMeetingCenter::sharedInstance()->setRecordingStatus(qint64(recorderStates[i]));
            // The views start at x = 40, 230 and 420, with 10 between them.
            auto* recorder = new QNMeetingRecorderView(QRectF(labelW + 190 * i, 90, 180, 42), stage);
            recorder->updateRecorderButtonShowState();
            recorder->setAlphaValue(1.0);
        }
        auto* rates = new QNLeftBytesStateView(QRectF(labelW, 20, 240, 38), stage);
        rates->setCanHideLabelState(false);
        rates->setLeftSpaceX(20);
        rates->setIsShowLineBytesMode(true);
        // Sample rates: 51200 is 50 * 1024 and 1536000 is 1500 * 1024.
        rates->bytesSend(51200, 1536000);
        stage->show();
        // A new rate view hides itself 0.6 s after its creation.
        QTimer::singleShot(700, [rates]() { rates->showBytesStateView(); });
        // Must stay later than the 700 ms call above, which brings the rate view back after it hid
        // itself at 600 ms; the remaining 200 ms let it be painted before the grab.
        QTimer::singleShot(900, [&]() {
            const bool ok = stage->grab().save(toolbarPng);
            std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(toolbarPng));
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }
    const QString overlayPng = option("--overlay");
    if (!overlayPng.isEmpty()) {
        auto* stage = new QNBaseView(QRectF(0, 0, 640, 420));
        stage->setGeometry(60, 60, 640, 420);
        auto* picture = new QNBaseView(QRectF(0, 0, 640, 420), stage);
        picture->setBackgroundImage(MyCommonView::imageWithName(QStringLiteral("Meeting-login-background@2x")));
        picture->setBackgroundScaling(1);
        // Created after the picture because Qt stacks later siblings on top; in the opposite order
        // the picture would cover the overlay.
        auto* overlay = new QNMeetingBaseLoading(QRectF(0, 0, 640, 420), stage);
        overlay->startAnimation();
        stage->show();
        QNDismissMainController::showDismissAlertMessage(QStringLiteral("网络已断开，正在重新连接"), nullptr,
                                                         QNDismissMainController::alertTextColor(),
                                                         QNDismissMainController::alertBackgroundColor(), stage, QNTopSpace{24},
                                                         false, 30.0);
        QTimer::singleShot(700, [&]() {
            const bool ok = stage->grab().save(overlayPng);
            std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(overlayPng));
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }
    if (!alertPng.isEmpty()) {
        auto* alert = QNAlertWindowController::alertWithMessageText(
            QStringLiteral("确定要结束会议吗？"), QStringLiteral("结束会议后，所有参会人都将离开会议，会议中的文档和聊天记录不会保留。"),
            QStringLiteral("结束会议"), QStringLiteral("取消"), QStringLiteral("仅自己离开"));
        alert->window()->show();
        QTimer::singleShot(300, [&]() {
            const bool ok = alert->window()->grab().save(alertPng);
            std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(alertPng));
            app.exit(ok ? 0 : 1);
        });
        return app.exec();
    }

    // Reached when no mode above was taken. That includes --alert, --overlay, --dialog or
    // --toolbar in last place without a file name, since option() then returns an empty string.
    auto* root = new QNBaseView(QRectF(0, 0, kW, kH));
    root->setWindowTitle(QStringLiteral("nk_ui_gallery"));
    root->setIsDrawFill(true);
    root->setRectFill(QColor(246, 247, 250));
    // Screen position and size in Qt's own y-down coordinates. The height has to equal kH, because
    // row() measures the children's frames from it.
    root->setGeometry(40, 40, int(kW), int(kH));
    // A window's frame counts in screen space; the children place from its bounds.
    QWidget* host = root;

    caption(host, 20, 12, QStringLiteral("QNBaseButton（标题）: 正常 / 悬停 / 按下 / 选中 / 禁用"));
    for (int i = 0; i < 5; ++i) {
        auto* b = new QNBaseButton(row(20 + i * 140, 36, 120, 30), host);
        styleDialogButton(b, QColor(34, 144, 255));
        b->setTitle(QString::fromUtf8(kLooks[i]));
        // All five buttons get the checked title, but forceLook puts only the one with i = 3 into
        // state 1.
        b->setCheckTitle(QStringLiteral("已选中"));
        // The loop index picks both the title and the look, so the two agree as long as kLooks and
        // forceLook keep the same order.
        forceLook(b, i);
    }

    caption(host, 20, 80, QStringLiteral("QNBaseButton（图片，btnNoteColor 的四格）与图片在左 / 上"));
    const auto sheet = QNImageDataFactory::sharedInstance()->imageSourceWithName(QStringLiteral("btnNoteColor"));
    for (int i = 0; i < 5; ++i) {
        auto* b = new QNBaseButton(row(20 + i * 50, 104, 32, 32), host);
        // Without the sheet the five buttons are still created and given their looks, only without
        // images.
        if (sheet) {
            b->setImageNormal(sheet->imageDataWithIndex(0));
            b->setImageEnter(sheet->imageDataWithIndex(1));
            b->setImagePress(sheet->imageDataWithIndex(2));
            b->setImageDisable(sheet->imageDataWithIndex(3));
            // The sheet is used for four images and there are five looks, so the selected look
            // shares cell 2 with the pressed one.
            b->setImageStateOn(sheet->imageDataWithIndex(2));
        }
        b->setImagePosition(QNBaseButton::NSImageOnly);
        forceLook(b, i);
    }
    const auto chat = QNImageDataFactory::sharedInstance()->imageSourceWithName(QStringLiteral("iconAreaChat"));
    auto* left = new QNBaseButton(row(280, 100, 140, 40), host);
    styleDialogButton(left, QColor(90, 170, 90));
    if (chat) left->setImageNormal(chat->imageDataWithIndex(0));
    left->setTitle(QStringLiteral("图片在左"));
    left->setImagePosition(QNBaseButton::NSImageLeft);
    auto* above = new QNBaseButton(row(440, 92, 90, 60), host);
    styleDialogButton(above, QColor(150, 110, 210));
    // Set after styleDialogButton, which would otherwise put the radius back to 15.
    above->setXRadius(6);
    above->setYRadius(6);
    if (chat) above->setImageNormal(chat->imageDataWithIndex(1));
    above->setTitle(QStringLiteral("图片在上"));
    above->setImagePosition(QNBaseButton::NSImageAbove);

    caption(host, 20, 164, QStringLiteral("MyStateButton（阶梯样式 / 基础样式）与 QNStateButton（转动中）"));
    for (int i = 0; i < 3; ++i) {
        auto* b = new MyStateButton(row(20 + i * 140, 188, 120, 34), host);
        b->setIsDrawStroke(true);
        b->setRectStroke(QColor(34, 144, 255));
        b->setDownStroke(QColor(20, 90, 180));
        b->setXRadius(17);
        b->setYRadius(17);
        b->setRectStrokeWidth(1.5);
        b->setTitle(i == 2 ? QStringLiteral("基础样式") : QStringLiteral("阶梯样式"));
        b->setFontColor(QColor(34, 144, 255));
        // Only the middle button is forced, into the pressed look; the first keeps the state it
        // was created in, so the two can be compared.
        if (i == 1) forceLook(b, 2);
        if (i == 2) {
            b->setIsDrawStepSpace(false);
            // Coming last, this replaces the blue border, the blue text and the radius of 17 set
            // above with a dark red border, white text and a radius of 15. The border width of 1.5
            // and the pressed border colour remain.
            styleDialogButton(b, QColor(240, 90, 80));
        }
    }
    auto* spinner = new QNStateButton(row(460, 188, 40, 34), host);
    spinner->setIsDrawStroke(true);
    spinner->setRectStroke(QColor(180, 180, 180));
    spinner->progressIndicator()->show();
    spinner->startAnimation();

    caption(host, 20, 240, QStringLiteral("QNBaseView: 填充 / 渐变 / 描边 / 边线 / 背景图 / 状态图；QNBaseCustomView 边框"));
    // Three colours for cases 0 to 2 only. The loop runs to i = 5, so fills must not be indexed by
    // i outside those cases.
    const QColor fills[] = {QColor(255, 230, 200), QColor(220, 240, 255), QColor(230, 255, 230)};
    for (int i = 0; i < 6; ++i) {
        auto* v = new QNBaseView(row(20 + i * 110, 264, 96, 60), host);
        v->setXRadius(8);
        v->setYRadius(8);
        switch (i) {
        case 0: v->setIsDrawFill(true); v->setRectFill(fills[0]); break;
        case 1:
            v->setIsDrawFill(true);
            v->setRectFill(fills[1]);
            v->setGradientStartColor(QColor(34, 144, 255));
            v->setGradientStopColor(QColor(120, 220, 255));
            v->setGradientAngle(90);
            break;
        case 2:
            v->setIsDrawFill(true);
            v->setIsDrawStroke(true);
            v->setRectFill(fills[2]);
            v->setRectStroke(QColor(40, 150, 40));
            v->setRectStrokeWidth(3);
            break;
        // Three edges out of four are switched on; the open right side shows that each edge has
        // its own switch.
        case 3:
            v->setIsDrawLineTop(true);
            v->setIsDrawLineBottom(true);
            v->setIsDrawLineLeft(true);
            v->setLineStroke(QColor(200, 60, 60));
            break;
        case 4: v->setBackgroundImage(MyCommonView::imageWithName(QStringLiteral("Meeting-login-background@2x")));
            v->setBackgroundScaling(1);
            break;
        // Takes i = 5, and any higher index if the loop is extended, so a new sample needs a case
        // of its own.
        default: v->setImageNormal(MyCommonView::imageWithName(QStringLiteral("LeftToolBar-icon-Logo@2x")));
            v->setIsImageScale(true);
            break;
        }
    }
    // Continues the row by hand: the sixth view ends at 20 + 5 * 110 + 96 = 666, and this one
    // starts at 680.
    auto* custom = new QNBaseCustomView(row(680, 264, 80, 60), host);
    custom->setIsDrawStroke(true);

    caption(host, 20, 340, QStringLiteral("QNBaseLabel: 单行截尾 / 居中 / 右对齐 / 两行 / 高亮 / 阴影；MyFlashLightView 闪烁框"));
    // align is the bare number handed to setTextAlignment: the centred row passes 2, the
    // right-aligned one 1 and the others 0. Don't mix these with Qt::Alignment, where 2 is
    // AlignRight.
    const struct {
        const char* text;
        quint32 align;
        qint64 lines;
        bool highlighted;
    } labels[] = {
        {"这是一段很长很长的单行文字，超出的部分被截掉", 0, 1, false},
        {"居中 Centre", 2, 1, false},
        {"右对齐 Right", 1, 1, false},
        {"两行的文字会在标签的宽度处换行，最多显示两行，其余被截掉", 0, 2, false},
        {"高亮 Highlighted", 0, 1, true},
    };
    // The limit repeats the number of rows in labels. The fifth label ends at 20 + 4 * 150 + 140 =
    // 760, so a sixth, starting at 770, would not fit in the 780 wide window.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QNBaseLabel(row(20 + i * 150, 364, 140, 44), host);
        l->setText(QString::fromUtf8(labels[i].text));
        l->setTextAlignment(labels[i].align);
        l->setNumberOfLines(labels[i].lines);
        // Applies only to the two-line row; the others keep the break mode they were created with.
        if (labels[i].lines != 1) l->setLineBreakMode(QNBaseLabel::WordWrap);
        l->setHighlighted(labels[i].highlighted);
        // Given to every label, though only the last row has its highlighted flag set.
        l->setHighlightedTextColor(QColor(34, 144, 255));
        if (i == 1) {
            l->setShadowColor(QColor(0, 0, 0, 90));
            l->setShadowOffset(QSizeF(1, -1));
        }
    }
    auto* framed = new QNBaseView(row(20, 420, 200, 60), host);
    framed->setIsDrawFill(true);
    framed->setRectFill(Qt::white);
    // A frame is relative to the direct parent, here the 200 by 60 view, so it is written plainly.
    // row() is only for children of host, as its flip uses the window's height.
    auto* flash = new MyFlashLightView(QRectF(0, 0, 200, 60), framed);
    flash->setXRadius(6);
    flash->setYRadius(6);
    flash->setXInsetValue(1.5);
    flash->setYInsetValue(1.5);
    flash->setStrokeLightWidth(1.5);
    flash->setStrokeLight(QColor(250, 120, 30));
    flash->setAlphaValue(1.0);
    flash->show();

    caption(host, 240, 420, QStringLiteral("登录窗口的图片（背景、徽标、人数、信息图标）"));
    auto* login = new QNBaseView(row(240, 444, 300, 140), host);
    login->setBackgroundImage(MyCommonView::imageWithName(QStringLiteral("Meeting-login-background@2x")));
    login->setBackgroundScaling(1);
    // Inside the 140 high login view the logo spans y 60 to 120, which leaves 20 above it.
    auto* logo = new QNBaseView(QRectF(40, 60, 220, 60), login);
    logo->setImageNormal(MyCommonView::imageWithName(QStringLiteral("Meeting-login-logo@2x")));
    logo->setIsImageScale(true);
    auto* group = new QNBaseView(QRectF(40, 16, 16, 32), login);
    group->setImageNormal(MyCommonView::imageWithName(QStringLiteral("Meeting-login-Group@2x")));
    // This frame overlaps the logo's between y = 106 and 120, so the button is created after the
    // logo to be stacked above it.
    auto* info = new QNStateButton(QRectF(215, 106, 24, 24), login);
    info->setImageNormal(QNImageSource::sourceWithPath(QString(), QStringLiteral("login-icon-信息-大图"), true)
                             ->imageDataWithIndex(0));
    info->setIsImageScale(true);

    caption(host, 20, 596, QStringLiteral("MyCommonView: 输入框 / 可选文字 / 弹出按钮 / 蓝色、红色、悬停按钮 / 列表"));
    auto* field = MyCommonView::textFieldWithRect(row(20, 620, 160, 30), QStringLiteral("请输入昵称"));
    field->setParent(host);
    // Both calls work out the same frame: y = 700 - 620 - 30 = 50 from the bottom edge.
    field->setFrame(row(20, 620, 160, 30));
    auto* secret = MyCommonView::textFieldWithRect(row(20, 656, 160, 30), QString());
    secret->setParent(host);
    secret->setFrame(row(20, 656, 160, 30));
    secret->setIsSecure(true);
    // Sample text, so that the secure field has something to display.
    secret->setText(QStringLiteral("password"));
    auto* select = MyCommonView::selectLabelWithRect(row(190, 620, 150, 24), QString());
    select->setParent(host);
    select->setFrame(row(190, 620, 150, 24));
    select->setText(QStringLiteral("会议号 123 456 789"));
    auto* popup = MyCommonView::popupButtonWithRect(row(190, 656, 120, 24));
    popup->setParent(host);
    popup->setFrame(row(190, 656, 120, 24));
    popup->addItems({QStringLiteral("默认麦克风"), QStringLiteral("USB 麦克风")});
    const struct {
        // The three factories share this signature, which is what lets one loop make the buttons;
        // a factory with other parameters has to be called separately, as the ones above are.
        MyStateButton* (*make)(const QRectF&, const QString&);
        const char* title;
        double x;
    } pills[] = {{&MyCommonView::defualtButtonWithRect, "确定", 350},
                 {&MyCommonView::cancelPhoneButtonWithRect, "挂断", 440},
                 {&MyCommonView::hoverButtonWithRect, "更多", 530}};
    for (const auto& p : pills) {
        auto* b = p.make(row(p.x, 620, 80, 30), QString::fromUtf8(p.title));
        b->setParent(host);
        b->setFrame(row(p.x, 620, 80, 30));
    }
    auto* hovered = MyCommonView::defualtButtonWithRect(row(350, 656, 80, 30), QStringLiteral("悬停"));
    hovered->setParent(host);
    hovered->setFrame(row(350, 656, 80, 30));
    // Applied to a finished button, so the hover look can be seen next to the plain one made by
    // the same factory in the loop.
    forceLook(hovered, 1);
    auto* list = MyCommonView::scrollTableViewWithRect(QRectF(620, 600, 140, 90), QStringLiteral("文档"));
    list->setParent(host);
    // Unlike the widgets above, the list is placed with setGeometry, which counts y downwards from
    // the top: it covers 600 to 690 of the window's 700. Passing this rectangle through row()
    // would give y = 10 instead.
    list->setGeometry(620, 600, 140, 90);
    // The loop uses the result directly, so this relies on the factory giving the list a
    // QStandardItemModel. The model takes ownership of the items appended to it.
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    for (const char* name : {"第一页.pdf", "第二页.pdf", "讲义.pptx", "记录.docx"})
        model->appendRow(new QStandardItem(QString::fromUtf8(name)));
    // Four rows of 22 come to 88, within the list's height of 90.
    list->setRowHeight(22);

    // Shown once all children exist, so they appear together with the window. Without --png the
    // program then runs until the window is closed.
    root->show();
    if (png.isEmpty()) return app.exec();
    QTimer::singleShot(300, [&]() {
        const bool ok = root->grab().save(png);
        std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(png));
        app.exit(ok ? 0 : 1);
    });
    return app.exec();
}
