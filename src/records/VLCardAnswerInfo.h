#pragma once
// One result row of an answer card. Plain storage.

#include <QtGlobal>

class VLCardAnswerInfo {
public:
    qint32 choosedNum() const { return m_choosedNum; }
    void setChoosedNum(qint32 value) { m_choosedNum = value; }
    bool isRigth() const { return m_isRigth; }
    void setIsRigth(bool value) { m_isRigth = value; }

private:
    qint32 m_choosedNum = 0;
    bool m_isRigth = false;
};
