/*
 * Builds a column of five headings, each over its own vertical layout, in kHeadings order, which
 * must match FeatureSection's. Headings start hidden. Add puts a text-only button driven by an
 * action into a section and shows that heading. ButtonFor searches the children for the button
 * whose default action matches.
 */
#include "trend/FeatureHome.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trend {

namespace {

constexpr std::array<const char*, kFeatureSections> kHeadings{"Recording", "Export", "Automation",
                                                              "Guards", "Display"};

}  // namespace

FeatureHome::FeatureHome(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("featureHome"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        Section& section = sections_[i];
        section.heading = new QLabel(tr(kHeadings[i]), this);
        QFont bold = section.heading->font();
        bold.setBold(true);
        section.heading->setFont(bold);
        // Every heading but the first gets 8 pixels above it to separate it from the section
        // before.
        section.heading->setContentsMargins(0, i == 0 ? 0 : 8, 0, 0);
        section.heading->hide();
        layout->addWidget(section.heading);
        section.entries = new QVBoxLayout();
        section.entries->setSpacing(2);
        layout->addLayout(section.entries);
    }
    layout->addStretch(1);
}

QToolButton* FeatureHome::Add(FeatureSection section, QAction* action, const QString& label) {
    // The enum's value is used as the index into sections_ and kHeadings.
    Section& into = sections_[static_cast<std::size_t>(section)];
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action's whole text, its "..." kept (that entry opens a window or asks first),
    // unless the home words it shorter.
    const auto showText = [button, action, label] {
        button->setText(label.isEmpty() ? action->text() : label);
    };
    showText();
    // Rerunning on each action change keeps the given label shown; the button as context ends the
    // connection when the button goes.
    connect(action, &QAction::changed, button, showText);
    into.entries->addWidget(button);
    into.heading->show();
    return button;
}

QToolButton* FeatureHome::ButtonFor(const QAction* action) const {
    // findChildren searches all descendants; when two buttons share one action, the first found is
    // returned.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->defaultAction() == action) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace trend
