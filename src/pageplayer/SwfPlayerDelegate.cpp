/*
 * Unregisters a dying delegate, which takes the manager's complete type.
 */
#include "SwfPlayerDelegate.h"

#include "SwfPlayerManager.h"

SwfPlayerDelegate::~SwfPlayerDelegate() {
    if (m_manager) m_manager->setSwfPlayerDel(nullptr);
}
