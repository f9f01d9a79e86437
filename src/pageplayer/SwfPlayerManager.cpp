/*
 * Each request passes through hasPlayer before it touches the player, so a manager built over null
 * answers with fixed values instead of dereferencing it. Events travel the other way: the player
 * calls the sink made in setSwfPlayerSink, and the sink asks this manager for its delegate at that
 * moment. Manager and delegate point at each other, and setSwfPlayerDel keeps both ends in step.
 * The shared instance is made on demand and stays until the testing reset replaces it.
 */
#include "SwfPlayerManager.h"

#include "SwfPlayerDelegate.h"
#include "SwfPlayerSinkOSX.h"
#include "SwfView/SwfPlayer.h"
#include "platform/Log.h"

namespace {

SwfPlayerManager* g_shared = nullptr;

// Looks at bit 0 alone, so an answer of 2 counts as false and 3 as true.
bool lowBit(int value) { return (value & 1) != 0; }

}  // namespace

SwfPlayerManager* SwfPlayerManager::shareSwfPlayerManager() {
    if (!g_shared) g_shared = new SwfPlayerManager(CreateSwfPlayer());
    return g_shared;
}

void SwfPlayerManager::resetSharedInstanceForTesting(SwfPlayerBase* player) {
    delete g_shared;
    g_shared = new SwfPlayerManager(player);
}

SwfPlayerManager::SwfPlayerManager(SwfPlayerBase* player) : m_player(player) {}

// The player outlives the manager, so it must let go of the sink before the sink is deleted;
// otherwise its next event would call a freed object. Clearing the delegate afterwards nulls its
// back pointer to this manager.
SwfPlayerManager::~SwfPlayerManager() {
    if (m_player) m_player->setSwfPlayerSink(nullptr);
    delete m_sink;
    setSwfPlayerDel(nullptr);
}

bool SwfPlayerManager::hasPlayer(const char* operation) {
    if (m_player) return true;
    if (!m_loggedNoPlayer)
        nk::log::write(QStringLiteral("SwfPlayerManager: no page player; %1 and every later request do nothing")
                           .arg(QLatin1String(operation)));
    m_loggedNoPlayer = true;
    return false;
}

void SwfPlayerManager::setSwfPlayerDel(SwfPlayerDelegate* delegate) {
    if (m_delegate == delegate) return;
    if (m_delegate) m_delegate->m_manager = nullptr;
    // A delegate serves one manager at a time. Its earlier manager is made to drop it first, which
    // nulls the back pointer that is then set to this manager. The nested call passes null, so it
    // goes no deeper.
    if (delegate && delegate->m_manager) delegate->m_manager->setSwfPlayerDel(nullptr);
    m_delegate = delegate;
    if (m_delegate) m_delegate->m_manager = this;
}

void SwfPlayerManager::setSwfPlayerSink(SwfPlayerDelegate* delegate) {
    setSwfPlayerDel(delegate);
    // Without a player the delegate is still linked, but no sink is made.
    if (!hasPlayer("setSwfPlayerSink")) return;
    auto* sink = new SwfPlayerSinkOSX(this);
    m_player->setSwfPlayerSink(sink);
    delete m_sink;
    m_sink = sink;
}

bool SwfPlayerManager::isFileOpened() { return hasPlayer("isFileOpened") && lowBit(m_player->isFileOpened()); }

bool SwfPlayerManager::OpenFile(const unsigned char* swfBuffer, int32_t swfSize, const unsigned char* xmlBuffer,
                                int32_t xmlSize, int32_t pageId) {
    return hasPlayer("OpenFile") && lowBit(m_player->OpenFile(swfBuffer, swfSize, xmlBuffer, xmlSize, pageId));
}

bool SwfPlayerManager::OpenFile(const QString& path, const QString&) {
    if (!hasPlayer("OpenFile")) return false;
    // The array is named so that its bytes last through the call that reads constData(). The
    // player gets a null configuration path and page id 0, so a page opened this way has no
    // animation steps.
    const QByteArray utf8 = path.toUtf8();
    return lowBit(m_player->OpenFile(utf8.constData(), nullptr, 0));
}

void SwfPlayerManager::CloseFile() {
    if (hasPlayer("CloseFile")) m_player->CloseFile();
}

bool SwfPlayerManager::ReOpenFile() { return hasPlayer("ReOpenFile") && lowBit(m_player->ReOpenFile()); }

void SwfPlayerManager::Draw() {
    if (hasPlayer("Draw")) m_player->Draw(nullptr);
}

void SwfPlayerManager::SetViewPort(float x, float viewY, float viewW, float viewH) {
    if (hasPlayer("SetViewPort")) m_player->SetViewPort(x, viewY, viewW, viewH);
}

void SwfPlayerManager::SetBkColor(int32_t red, int32_t green, int32_t blue) {
    if (hasPlayer("SetBkColor")) m_player->SetBkColor(red, green, blue);
}

int32_t SwfPlayerManager::GetFrameCount() { return hasPlayer("GetFrameCount") ? m_player->GetFrameCount() : 0; }

bool SwfPlayerManager::IsBitmapFontEnable() {
    return hasPlayer("IsBitmapFontEnable") && lowBit(m_player->IsBitmapFontEnable());
}

void SwfPlayerManager::EnableBitmapFont(bool enable) {
    if (hasPlayer("EnableBitmapFont")) m_player->EnableBitmapFont(enable ? 1 : 0);
}

void SwfPlayerManager::callOnTimer() {
    if (hasPlayer("callOnTimer")) m_player->callOnTimer();
}

void SwfPlayerManager::GotoAnimation(int32_t step, bool animation) {
    if (hasPlayer("GotoAnimation")) m_player->GotoAnimation(step, animation ? 1 : 0);
}

int32_t SwfPlayerManager::nextAnimation() { return hasPlayer("nextAnimation") ? m_player->nextAnimation() : -1; }

int32_t SwfPlayerManager::getVersion() { return hasPlayer("getVersion") ? m_player->getVersion() : 0; }
