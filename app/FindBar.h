#pragma once
// The find bar along the bottom of the page window and of the information
// window: Ctrl+F opens it, Enter and F3 find the next match, Shift+Enter and
// Shift+F3 the previous one, Escape closes it. The viewer does the search.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class THtmlPane;

class TFindBar : public QWidget {
    Q_OBJECT
public:
    // Hidden until opened; the keys are bound on `window`.
    TFindBar(THtmlPane* viewer, QWidget* window, QWidget* parent);

    QLabel* LabelFind;
    QLineEdit* EditFind;
    QPushButton* ButtonNext;
    QPushButton* ButtonPrevious;
    QCheckBox* CheckMatchCase;
    QToolButton* ButtonClose;
    QLabel* LabelStatus;

    void Open();
    void CloseBar();
    // false (pale red field, "Texte introuvable") when the text is not in
    // the page; an empty field searches nothing.
    bool FindNext();
    bool FindPrevious();
    bool NotFoundShown() const { return FNotFound; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Find(bool forward);
    void ShowResult(bool found);
    THtmlPane* FViewer;
    bool FNotFound = false;
};
