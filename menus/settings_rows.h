// The settings screen: one row component per kind of setting, each bound to one key of the
// store (progress/persistent_keys.h), and the panel that holds the rows.
//
// A row shows the stored value when it is enabled (and keeps showing it), writes the key
// when the player changes it, and puts it into effect at once through GameSettings::apply.
// The panel (assets/resources/UI/Settings/SettingsPanel.json, made by
// tools/make_settings_panel.py) is the same in the main menu and the gameplay scene.
//
// SettingSlider  a 0..100 value on a Slider (volumes); valueText shows "80%"
// SettingToggle  a 0/1 value; Toggle() flips it; label shows onText or offText
// SettingChoice  one string of `options`; Next()/Previous() step through them with
//                wrap-around; label shows the matching entry of `labels` (or the option)
// SettingsPanel  Close() hides the panel; hiding it saves the store; Click() plays `click`
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

namespace bw {

class SettingSlider : public Component {
public:
    std::string key;
    int defaultValue = 100;  ///< 0..100, while the key is absent
    Ref<Slider> slider;
    Ref<Text> valueText;  ///< optional

    /// The stored value, 0..100.
    int value() const;

    static void describe(Describe<SettingSlider>& d);
    std::string validate() const override;

protected:
    void on_enable() override;
    void update() override;

private:
    void show(int v);
    int shown_ = -1;
};

class SettingToggle : public Component {
public:
    std::string key;
    int defaultValue = 0;  ///< 0 or 1, while the key is absent
    Ref<Text> label;
    std::string onText = "ON";
    std::string offText = "OFF";

    bool value() const;
    void Toggle();

    static void describe(Describe<SettingToggle>& d);
    std::string validate() const override;

protected:
    void on_enable() override { show(); }
    void update() override { show(); }

private:
    void show();
};

class SettingChoice : public Component {
public:
    std::string key;
    std::vector<std::string> options;  ///< the stored values, in order
    std::vector<std::string> labels;   ///< shown for each option; empty: the options
    std::string defaultValue;          ///< while the key is absent (empty: the first option)
    Ref<Text> label;

    /// The option in effect: the stored one when it is an option, else the default.
    std::string value() const;
    void Next();
    void Previous();

    static void describe(Describe<SettingChoice>& d);
    std::string validate() const override;

protected:
    void on_enable() override { show(); }
    void update() override { show(); }

private:
    int index() const;
    void step(int by);
    void show();
};

class SettingsPanel : public Component {
public:
    Ref<AudioSource> click;  ///< optional: the click of the panel's buttons

    /// Hides the panel (which saves the settings).
    void Close();
    void Click();

    static void describe(Describe<SettingsPanel>& d);

protected:
    void on_disable() override;
};

}  // namespace bw
