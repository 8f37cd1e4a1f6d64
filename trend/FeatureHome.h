#pragma once
// Where the panel's own features are reached: a column beside the chart with a button per
// feature under a heading per kind (recording, export, automation, guards, display), in
// that order, so each is found at a glance. A feature is a QAction owned by whoever does
// it; one call adds its button, which follows the action's text, state and tool tip. A
// heading shows once its section has a button.

#include <QString>
#include <QWidget>
#include <array>

class QAction;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace trend {

enum class FeatureSection { Recording, Export, Automation, Guards, Display };
inline constexpr int kFeatureSections = 5;

class FeatureHome : public QWidget {
    Q_OBJECT
  public:
    explicit FeatureHome(QWidget* parent = nullptr);

    // A button for action at the end of its section, named by the action's text or by
    // label when one is given; action must outlive this panel.
    QToolButton* Add(FeatureSection section, QAction* action, const QString& label = {});
    // The button that triggers action; nullptr when it has none here.
    QToolButton* ButtonFor(const QAction* action) const;

  private:
    struct Section {
        QLabel* heading = nullptr;
        QVBoxLayout* entries = nullptr;
    };
    std::array<Section, kFeatureSections> sections_;
};

}  // namespace trend
