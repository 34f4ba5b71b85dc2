/*
 * Implements the rows of a settings panel: a percentage slider, an on/off switch and a choice from
 * a list, each tied to one key in Prefs. A change takes the same path in all three: write the
 * value to Prefs, have GameSettings apply that key, then redraw the row from the stored value or
 * the value just written. The rows do not flush Prefs themselves; SettingsPanel does that when it
 * is disabled.
 */
#include "menus/settings_rows.h"

#include <algorithm>
#include <cmath>

#include "platform/store/prefs.h"
#include "progress/game_settings.h"

namespace bw {

namespace {

// An empty result means the key is fine, the same convention the validate methods use.
std::string key_error(const std::string& key) {
    return key.empty() ? "key must name the setting's key in the store" : std::string();
}

void store_int(Engine& engine, const std::string& key, int v) {
    // The write comes first because apply is given only the key, not the new value.
    Prefs::of(engine).set_int(key, v);
    GameSettings::of(engine).apply(key);
}

}  // namespace

void SettingSlider::describe(Describe<SettingSlider>& d) {
    d.field("key", &SettingSlider::key)
        .field("defaultValue", &SettingSlider::defaultValue)
        .field("slider", &SettingSlider::slider)
        .field("valueText", &SettingSlider::valueText);
}

std::string SettingSlider::validate() const {
    if (auto e = key_error(key); !e.empty()) return e;
    if (defaultValue < 0 || defaultValue > 100) return "defaultValue must be 0..100";
    if (!slider) return "slider must name the row's Slider";
    return {};
}

int SettingSlider::value() const {
    // Clamping keeps an out-of-range stored number off the row: a stored 130 shows as 100%. The
    // stored number itself is not corrected here.
    return std::clamp(Prefs::of(engine()).get_int(key, defaultValue), 0, 100);
}

void SettingSlider::show(int v) {
    // shown_ is the whole percentage last put on the row. update compares against it to tell a
    // drag from a change made elsewhere, so it must be set whenever the slider is.
    shown_ = v;
    if (Slider* s = slider.get()) s->set_value(static_cast<float>(v) / 100.0f, false);
    if (Text* t = valueText.get()) t->text = std::to_string(v) + "%";
}

void SettingSlider::on_enable() {
    show(value());
}

void SettingSlider::update() {
    Slider* s = slider.get();
    if (!s) return;
    // Rounding matters because the slider holds a fraction: 37 is stored as about 0.37, and a
    // product just under 37 would be cut to 36 by a plain cast, which would look like a drag.
    const int dragged = static_cast<int>(std::lround(s->value * 100.0f));
    if (dragged != shown_) {
        // The player moved the slider: store and apply the new value.
        store_int(engine(), key, dragged);
        // Brings shown_ up to date; otherwise the same drag would be stored and applied again on
        // every update.
        show(dragged);
    } else if (!s->is_held() && value() != shown_) {
        show(value());  // changed elsewhere
    }
}

void SettingToggle::describe(Describe<SettingToggle>& d) {
    d.field("key", &SettingToggle::key)
        .field("defaultValue", &SettingToggle::defaultValue)
        .field("label", &SettingToggle::label)
        .field("onText", &SettingToggle::onText)
        .field("offText", &SettingToggle::offText)
        .method("Toggle", &SettingToggle::Toggle);
}

std::string SettingToggle::validate() const {
    if (auto e = key_error(key); !e.empty()) return e;
    if (defaultValue != 0 && defaultValue != 1) return "defaultValue must be 0 or 1";
    return {};
}

bool SettingToggle::value() const {
    return Prefs::of(engine()).get_int(key, defaultValue) != 0;
}

void SettingToggle::Toggle() {
    // Any stored number other than 0 counts as on, so a stored 5 toggles to 0, and the next toggle
    // writes 1.
    store_int(engine(), key, value() ? 0 : 1);
    show();
}

void SettingToggle::show() {
    if (Text* t = label.get()) {
        const std::string& want = value() ? onText : offText;
        // The text is assigned only when it differs, so repeated calls leave the label untouched.
        if (t->text != want) t->text = want;
    }
}

void SettingChoice::describe(Describe<SettingChoice>& d) {
    d.field("key", &SettingChoice::key)
        .field("options", &SettingChoice::options)
        .field("labels", &SettingChoice::labels)
        .field("defaultValue", &SettingChoice::defaultValue)
        .field("label", &SettingChoice::label)
        .method("Next", &SettingChoice::Next)
        .method("Previous", &SettingChoice::Previous);
}

std::string SettingChoice::validate() const {
    if (auto e = key_error(key); !e.empty()) return e;
    if (options.empty()) return "options must list at least one value";
    if (!labels.empty() && labels.size() != options.size())
        return "labels must give one label per option (or be left out)";
    // An empty defaultValue is accepted; index then falls back to the first option when the
    // current value is not in the list.
    if (!defaultValue.empty() &&
        std::find(options.begin(), options.end(), defaultValue) == options.end())
        return "defaultValue \"" + defaultValue + "\" is not one of the options";
    return {};
}

// Looks for the current value, then for defaultValue, and settles on position 0 if neither is
// listed. The result is -1 only for an empty list, which value, step and show each handle.
int SettingChoice::index() const {
    if (options.empty()) return -1;
    const std::string current = GameSettings::of(engine()).current_string(key, defaultValue);
    auto it = std::find(options.begin(), options.end(), current);
    if (it == options.end()) it = std::find(options.begin(), options.end(), defaultValue);
    return it == options.end() ? 0 : static_cast<int>(it - options.begin());
}

std::string SettingChoice::value() const {
    int i = index();
    return i < 0 ? std::string() : options[static_cast<size_t>(i)];
}

void SettingChoice::step(int by) {
    const int n = static_cast<int>(options.size());
    if (n == 0) return;
    // The extra + n is needed because % keeps the sign of a negative number in C++. With 3
    // options, Previous at position 0 gives -1 % 3 = -1, then 2; Next at position 2 gives 3 % 3 =
    // 0.
    const int i = ((index() + by) % n + n) % n;
    Prefs::of(engine()).set_string(key, options[static_cast<size_t>(i)]);
    GameSettings::of(engine()).apply(key);
    // show finds the position again through index, so it has to run after the new value is stored
    // and applied.
    show();
}

void SettingChoice::Next() {
    step(1);
}

void SettingChoice::Previous() {
    step(-1);
}

void SettingChoice::show() {
    Text* t = label.get();
    int i = index();
    if (!t || i < 0) return;
    const auto k = static_cast<size_t>(i);
    // With no labels given, the option's stored value doubles as its display text.
    const std::string& want = k < labels.size() ? labels[k] : options[k];
    if (t->text != want) t->text = want;
}

void SettingsPanel::describe(Describe<SettingsPanel>& d) {
    d.field("click", &SettingsPanel::click)
        .method("Close", &SettingsPanel::Close)
        .method("Click", &SettingsPanel::Click);
}

void SettingsPanel::Close() {
    game_object().set_active(false);
}

void SettingsPanel::Click() {
    // The sound is skipped when the source is unset, has no clip or is not active and enabled.
    if (AudioSource* s = click.get(); s && s->clip && s->is_active_and_enabled())
        s->PlayOneShot(s->clip);
}

// Doing this on disable covers Close as well as other ways of hiding the panel. The rows can then
// write to Prefs at each small step of a drag without a disk write of their own.
void SettingsPanel::on_disable() {
    // The settings reach the disk when the panel closes.
    Prefs::of(engine()).flush();
}

}  // namespace bw
