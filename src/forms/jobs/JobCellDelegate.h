#pragma once

#include <QStyledItemDelegate>

namespace vantrel::forms::jobs {

// The editors of the job's tables: a line whose every keystroke is told
// (so the scores follow the typing), and a list for the columns that hold one
// of a few words (posture, scale), whose key word is the cell's edit value.
class JobCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Choice {
        QString key;
        QString shown;
    };

    explicit JobCellDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void setChoices(int column, QList<Choice> choices);
    // The column's line offers these completions (its key inserted, its
    // shown text listed) on the rows whose `whenColumn` holds `whenKey`.
    void setCompletions(int column, int whenColumn, QString whenKey, QList<Choice> completions);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

signals:
    void typing(const QModelIndex& index, const QString& text) const;

private:
    struct Completions {
        int whenColumn;
        QString whenKey;
        QList<Choice> choices;
    };
    QHash<int, QList<Choice>> m_choices;
    QHash<int, Completions> m_completions;
};

} // namespace vantrel::forms::jobs
