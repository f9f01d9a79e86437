#pragma once
// The base of the view controllers of our windows and dialogs: it holds its
// view (not owning it: the window does), runs viewDidLoad once, and keeps a
// weak back reference to the window controller that hosts it. Main thread.

#include <QObject>
#include <QPointer>

class QNView;

class QNCoreViewController : public QObject {
    Q_OBJECT

public:
    explicit QNCoreViewController(QNView* view = nullptr);
    ~QNCoreViewController() override;

    QNView* view() const { return m_view.data(); }
    void setView(QNView* view);
    QString viewClassName() const;
    QObject* windowController() const { return m_windowController.data(); }
    void setWindowController(QObject* controller) { m_windowController = controller; }

protected:
    virtual void viewDidLoad() {}

private:
    QPointer<QNView> m_view;
    QPointer<QObject> m_windowController;
    bool m_loaded = false;
};
