#pragma once
// What the document list asks of the multi-view title bar's keeper that
// builds it and holds it in the document drop-down (QNMultiTitleViewManage
// hands itself over): whether a choice may change the shown document or
// media now, and the closing of the drop-down's menu. Main thread.

class QObject;

class QNDocumentSelectorCalls {
public:
    virtual ~QNDocumentSelectorCalls() = default;
    virtual bool isCanSetDocSelectorByDocumentChange() const = 0;
    virtual bool isCanSetDocSelectorByLiveodItemChange() const = 0;
    virtual void closeDocSelectorPopupButtonMenu(QObject* sender = nullptr) = 0;
};
