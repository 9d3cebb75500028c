// The face of an alert: the light-grey panel with a darker stripe down the
// left, the icon across the stripe's edge, and the wrapped text. The buttons
// are its children.
#ifndef KIT_INTERFACE_ALERT_VIEW_H
#define KIT_INTERFACE_ALERT_VIEW_H

#include <Alert.h>
#include <View.h>

#include <string>
#include <vector>

namespace kit {

class AlertView : public BView {
public:
    // Where things go, in the view's coordinates.
    static constexpr float kStripeWidth = 30;
    static constexpr float kIconLeft = 18;
    static constexpr float kIconTop = 8;
    static constexpr float kTextLeft = 62;
    static constexpr float kTextTop = 10;
    static constexpr float kMargin = 10;

    AlertView(BRect frame, alert_type type);

    void SetLines(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return fLines; }
    // The whole text, of which Lines() may show only the start and the end.
    void SetText(std::string text) { fText = std::move(text); }
    const std::string& Text() const { return fText; }
    // One line's height, and where the text ends (the last line's lowest row).
    float LineHeight() const;
    float TextBottom() const;

    void Draw(BRect updateRect) override;

private:
    alert_type fType;
    std::vector<std::string> fLines;
    std::string fText;
};

}  // namespace kit

#endif
