// Opening content: a whiteboard, local documents and local media files, for
// a presenter or host, through the engine bridge.

#include "meeting/multiview/QNMeetingMultiMediaView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/shared/QNMultiViewStrings.h"
#include "platform/ModalDepth.h"
#include "ui/QNOpenPanel.h"

#include <QFileInfo>

namespace {

// The chooser is a function-local static, so it is built on first use and shared by all instances
// of the view. It starts empty, and chooseFiles reads empty as "use the panel".
QNMeetingMultiMediaView::FileChooser& fileChooser() {
    static QNMeetingMultiMediaView::FileChooser chooser;
    return chooser;
}

// Read afresh from the center on each call, so a role that moved while the open panel was up
// counts with its new value.
bool isPresenterOrHost() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    return center->isMyUserRoleLecturer() || center->isMyUserRoleOrganizer();
}

// May be null, so the callers test the pointer before they use it and treat null like a refusal.
QNMeetingManager* bridge() { return QNMeetingCenter::sharedInstance()->broadcastManager(); }

// Every extension as written and in capitals ("*.pdf *.PDF").
QString filterOf(const QStringList& types) {
    // Two patterns per extension, joined by spaces: "png" and "jpg" give "*.png *.PNG *.jpg
    // *.JPG", the form a Qt name filter takes.
    QStringList patterns;
    for (const QString& type : types) patterns << QStringLiteral("*.") + type << QStringLiteral("*.") + type.toUpper();
    return patterns.join(QLatin1Char(' '));
}

}  // namespace

// An empty function puts the open panel back.
void QNMeetingMultiMediaView::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

const QStringList& QNMeetingMultiMediaView::documentFileTypes() {
    static const QStringList types = {"docx", "doc", "png", "jpg", "jpeg", "bmp", "pdf", "txt", "ppt", "pptx"};
    return types;
}

const QStringList& QNMeetingMultiMediaView::mediaFileTypes() {
    static const QStringList types = {
        "avi", "dat", "wmv", "wma", "wmp", "wm",  "asf",  "rm",  "ram", "rmvb", "ra",  "mpg", "mpeg", "mpe", "m1v", "m2v",
        "mpv2", "mp2v", "mp4", "m4v", "m4p", "vob", "ac3", "dts", "mov", "qt",  "mr",  "3gp", "3gpp", "3g2", "3gp2", "swf",
        "ogg", "mpa", "mp3", "wav", "aif", "aifc", "aiff", "rmi", "rpm", "rt",  "rp",  "smi", "smil", "scm", "ts",  "tp",
        "tpr", "pva", "pss", "wv",  "mp2", "m1a", "m2a", "aac", "m2ts", "evo", "ifo", "cda", "flv"};
    return types;
}

// A chooser that was set answers alone and no panel is built. Otherwise the panel runs modally and
// this call returns only when it closes. Cancelling gives an empty list, which the callers take as
// nothing to do.
QStringList QNMeetingMultiMediaView::chooseFiles(const QString& folder, const QStringList& types, bool multiple) {
    if (const FileChooser& chooser = fileChooser()) return chooser(folder, types, multiple);
    QNOpenPanel panel(window());
    panel.setLabelText(QFileDialog::Accept, QNMultiViewStrings::text(QStringLiteral("click.open")));
    panel.setCancelButtonTitle(QNMultiViewStrings::text(QStringLiteral("click.cancel")));
    panel.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    panel.setNameFilter(filterOf(types));
    panel.setWindowModality(Qt::ApplicationModal);
    // A folder that is empty or gone is not passed on, so the panel keeps its own starting place.
    if (!folder.isEmpty() && QFileInfo::exists(folder)) panel.setDirectory(folder);
    // Declared before exec and released on return, so the scope spans the whole time the panel is
    // open, on the cancelled path too.
    nk::ModalDepth::Scope modal;
    if (panel.exec() != QDialog::Accepted) return {};
    return panel.selectedFiles();
}

void QNMeetingMultiMediaView::showSharePopover(const QString& text) { m_paneContext.showShareItemMessage(text); }

void QNMeetingMultiMediaView::showAlertPopoverForciblyMessage() {
    showSharePopover(QStringLiteral("需要主讲人权限，本次数据操作取消"));
}

void QNMeetingMultiMediaView::showAlertPopoverForciblySameDocMessage() {
    showSharePopover(QStringLiteral("该文档名称已存在，本次数据操作取消"));
}

QString QNMeetingMultiMediaView::getWhiteboardName() { return QNMultiViewStrings::text(QStringLiteral("whiteboard")); }

// An empty name falls back to the translated default, which is what the share chooser's button
// relies on. False means either a missing role, which shows a message, or a bridge that is absent
// or refused, which shows none here.
bool QNMeetingMultiMediaView::DocNewWhiteboard(const QString& name, bool createOnce) {
    const QString board = name.isEmpty() ? getWhiteboardName() : name;
    if (!isPresenterOrHost()) {
        showAlertPopoverForciblyMessage();
        return false;
    }
    QNMeetingManager* manager = bridge();
    const bool created = manager && manager->createWhiteboardWithDocmentName(board, createOnce);
    if (created) QNMeetingDelegate::sharedInstance()->showMainWindowAlertMessageNew(board + QStringLiteral(" 数据共享成功"));
    return created;
}

void QNMeetingMultiMediaView::DocOpenRemoteFile(const QString& folderPath, bool isMultiSelect) {
    const QStringList chosen = chooseFiles(folderPath, documentFileTypes(), isMultiSelect);
    // Tested before the role, so someone who cancels the panel gets no message about rights.
    if (chosen.isEmpty()) return;
    if (!isPresenterOrHost()) return showAlertPopoverForciblyMessage();
    if (chosen.size() > 1) {
        // Counts the files whose names were not yet listed, whether or not opening them succeeds.
        // With three chosen and one already listed, two are tried and no message shows; the
        // message comes only when all three are listed.
        int counted = 0;
        for (const QString& path : chosen) {
            if (isHasSameDocNameWithPath(path)) continue;
            ++counted;
            DocOpenRemoteFromPath(path, isMultiSelect);
        }
        if (counted == 0) showAlertPopoverForciblySameDocMessage();
        return;
    }
    if (isHasSameDocNameWithPath(chosen.first())) return showAlertPopoverForciblySameDocMessage();
    DocOpenRemoteFromPath(chosen.first(), isMultiSelect);
}

// Checks the file, records its path, then asks the bridge. The second parameter is unnamed and has
// no effect. The role is not checked here but in DocOpenRemoteFile, so another caller has to check
// it first.
bool QNMeetingMultiMediaView::DocOpenRemoteFromPath(const QString& path, bool) {
    // A missing path or a folder stops here, before anything is recorded.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    const QString name = QFileInfo(path).fileName();
    const QString upload = checkDocumentUploadPath(path);
    if (upload.isEmpty()) return false;
    QNMeetingManager* manager = bridge();
    const bool accepted = manager && manager->openRemoteDocumentForPath(upload);
    if (accepted) {
        // The name goes into the title manager's document list at once, which lets
        // isHasSameDocNameWithPath find it on the next choice. Without a list the upload still
        // counts as accepted.
        if (QNDocumentItemView* list = QNMultiTitleViewManage::sharedInstance()->doclistView()) {
            list->insertItemListByDocUpload(name);
            list->reloadData();
        }
    } else {
        // The path was recorded before the bridge was asked, so a refusal has to take the entry
        // out again.
        QNMeetingCenter::sharedInstance()->selectDocumentNameMap().remove(name);
    }
    return accepted;
}

// Shared by the document and the media checks, so both kinds are recorded in the same map, keyed
// by file name with its extension.
QString QNMeetingMultiMediaView::recordUploadPath(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || name.isEmpty()) return QString();
    // The file the user chose is the one handed over, also when an earlier
    // file of the same name was: a file the user did not pick reaches no one.
    QNMeetingCenter::sharedInstance()->selectDocumentNameMap().insert(name, path);
    return path;
}

QString QNMeetingMultiMediaView::checkDocumentUploadPath(const QString& path) { return recordUploadPath(path); }
QString QNMeetingMultiMediaView::checkLiveodItemUploadPath(const QString& path) { return recordUploadPath(path); }

// Compares file names only: "/a/plan.pdf" and "/b/plan.pdf" count as the same document. Without a
// document list nothing counts as a duplicate.
bool QNMeetingMultiMediaView::isHasSameDocNameWithPath(const QString& path) const {
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty() || name.isEmpty()) return false;
    QNDocumentItemView* list = QNMultiTitleViewManage::sharedInstance()->doclistView();
    if (!list) return false;
    // Reloaded first, so the names compared are the list's current ones.
    list->reloadData();
    return list->nameMapList().contains(name);
}

// Unlike documents, media asks for the role before the panel opens and does no check for names
// already shared. A cancelled panel gives an empty list and the loop does nothing.
void QNMeetingMultiMediaView::LodOpenRemoteFile(const QString& folderPath, bool isMultiSelect) {
    if (!isPresenterOrHost()) return showAlertPopoverForciblyMessage();
    const QStringList chosen = chooseFiles(folderPath, mediaFileTypes(), isMultiSelect);
    for (const QString& path : chosen) LodOpenRemoteFromPath(path, isMultiSelect);
}

bool QNMeetingMultiMediaView::LodOpenRemoteFromPath(const QString& path, bool) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    const QString name = QFileInfo(path).fileName();
    const QString upload = checkLiveodItemUploadPath(path);
    if (upload.isEmpty()) return false;
    // Only the last extension goes: "a.b.mp4" is the media "a.b".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without a dot is kept whole. A name such as ".mp4" has its dot at 0, leaves an empty
    // title and is refused below.
    const QString media = dot >= 0 ? name.left(dot) : name;
    if (media.isEmpty()) return false;
    QNMeetingManager* manager = bridge();
    // Both strings cross the bridge as UTF-8, which is what toStdString produces, so names outside
    // ASCII survive.
    const bool accepted = manager && manager->LodAdd(media.toStdString(), upload.toStdString());
    if (!accepted) QNMeetingCenter::sharedInstance()->selectDocumentNameMap().remove(name);
    return accepted;
}

// Documents and media allow several files and pass no starting folder. Other tags do nothing.
void QNMeetingMultiMediaView::imageButton(qint64 tagValue) {
    switch (tagValue) {
    case 1: DocNewWhiteboard(QString(), false); break;
    case 2: DocOpenRemoteFile(QString(), true); break;
    case 3: LodOpenRemoteFile(QString(), true); break;
    default: break;
    }
}
