/*
 * Loads small scenes with AudioSource components, drives them by hand-fed frames and checks both
 * what the component reports and what the AudioSystem holds for its voice. Clips are silent WAV
 * files of known length, so the checks are on clip names, positions, volumes and pitches, not on
 * samples. Each test loads its scene after the fixture has registered the types and written the
 * files. The AudioBinding tests at the end turn to the Audio object of the engine: how it comes
 * into being, the pause and the clock it runs on.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "tests/platform/audio/audio_fixture.h"

namespace bw::test {
namespace {

// A component with a clip list, as game managers have.
class ClipBox : public Component {
public:
    // Left null by a scene that says null; written back as null too.
    AudioClipRef single;
    std::vector<AudioClipRef> clips;
    // Ties the JSON names to the members. Both the scene reader and the field(...)->write calls in
    // the tests go through these entries.
    static void describe(Describe<ClipBox>& d) {
        d.field("single", &ClipBox::single).field("clips", &ClipBox::clips);
    }
};

class AudioSourceTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // After the base SetUp and before any load, since a scene that names an unregistered type
        // could not be read.
        types().add<ClipBox>("ClipBox");
        // The tests' timings are worked out from these lengths: 1 s, 0.1 s and 3 s. Changing one
        // shifts when a clip ends in several tests.
        wav("tone", 1.0);
        wav("click", 0.1);
        wav("long", 3.0);
    }
    /// One object "S" with an AudioSource of the given extra fields.
    void source(const std::string& fields, bool active = true) {
        // The fields are spliced in right after the type, so the string must begin with a comma or
        // be empty.
        load(R"({"objects": [{"name": "S", "active": )" + std::string(active ? "true" : "false") +
             R"(, "components": [{"type": "AudioSource")" + fields + "}]}]}");
    }
};

TEST_F(AudioSourceTest, FieldsAreReadFromTheSceneFileAndClipsWrittenBackAsAssets) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "loop": true, "playOnAwake": false,
               "volume": 0.5, "pitch": 2)");
    AudioSource& s = at("/S");
    ASSERT_NE(s.clip, nullptr);
    EXPECT_EQ(s.clip->name(), "tone");
    EXPECT_NEAR(s.clip->length(), 1.0, 1e-9);
    EXPECT_TRUE(s.loop);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_FLOAT_EQ(s.volume, 0.5f);
    EXPECT_FLOAT_EQ(s.pitch, 2.0f);
    EXPECT_FALSE(s.isPlaying());
    // Written back as the path the clip was loaded from, folder included, and not as its short
    // name "tone".
    EXPECT_EQ(s.type_info().field("clip")->write(&s).to_json(), R"({"asset":"sounds/tone"})");
}

TEST_F(AudioSourceTest, ClipListsAndNullClipsAreReadAndTheSameAssetIsLoadedOnce) {
    load(R"({"objects": [{"name": "Box", "components": [{"type": "ClipBox", "single": null,
        "clips": [{"asset": "sounds/tone"}, {"asset": "sounds/click"}, {"asset": "sounds/tone"}]}]}]})");
    ClipBox& box = at<ClipBox>("/Box");
    EXPECT_EQ(box.single, nullptr);
    ASSERT_EQ(box.clips.size(), 3u);
    EXPECT_EQ(box.clips[1]->name(), "click");
    // Compares the references and not the contents: both entries must share one loaded clip.
    EXPECT_EQ(box.clips[0], box.clips[2]);
    EXPECT_EQ(box.type_info().field("clips")->write(&box).to_json(),
              R"([{"asset":"sounds/tone"},{"asset":"sounds/click"},{"asset":"sounds/tone"}])");
    EXPECT_EQ(box.type_info().field("single")->write(&box).to_json(), "null");
}

TEST_F(AudioSourceTest, ABadClipGivesASceneLoadErrorNamingTheFileAndTheJsonPath) {
    // A file that exists but cannot be decoded, as against sounds/missing, which is not there at
    // all. Both have to name the file.
    write("sounds/broken.wav", "RIFF, but not really a wave file");
    struct Case {
        const char* component;
        const char* json_path;
        const char* names;
    };
    // Besides the missing and broken files: a list, where the path must end in the index of the
    // bad entry (1, not 0); a bare string in place of the object with "asset"; and a path that
    // leads out of the assets folder.
    const Case cases[] = {
        {R"({"type": "AudioSource", "clip": {"asset": "sounds/missing"}})",
         "/objects/0/components/0/clip", "sounds/missing.wav"},
        {R"({"type": "AudioSource", "clip": {"asset": "sounds/broken"}})",
         "/objects/0/components/0/clip", "broken.wav"},
        {R"({"type": "ClipBox", "clips": [{"asset": "sounds/tone"}, {"asset": "sounds/gone"}]})",
         "/objects/0/components/0/clips/1", "sounds/gone.wav"},
        {R"({"type": "AudioSource", "clip": "sounds/tone"})", "/objects/0/components/0/clip",
         "{\"asset\": PATH}"},
        {R"({"type": "AudioSource", "clip": {"asset": "../outside"}})",
         "/objects/0/components/0/clip", "../outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        write("scenes/Bad.json",
              std::string(R"({"objects": [{"name": "S", "components": [)") + c.component + "]}]}");
        std::string error;
        // The scene is given by its full path here, while other tests pass just its name.
        EXPECT_FALSE(engine().scenes().load_now((dir_ / "scenes/Bad.json").string(), &error));
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.json_path), std::string::npos) << error;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(engine().world().find_path("/S"), nullptr) << "nothing of the file is loaded";
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipOnEachEnableAndDisablingStopsIt) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "loop": true)");
    AudioSource& s = at("/S");
    EXPECT_TRUE(s.is_playing_clip("tone"));
    advance(0.3);
    s.set_enabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing_clip("tone"));
    // No frame has run since the enabling, so the position is exactly 0 and not the 0.3 s reached
    // before.
    EXPECT_NEAR(s.play_position(), 0.0, 1e-9) << "each enable starts from the beginning";
    // The source itself stays enabled here; it is the object that goes inactive, and that must
    // silence it as well.
    s.game_object().set_active(false);
    EXPECT_FALSE(s.isPlaying()) << "deactivating the object stops the sound";
}

TEST_F(AudioSourceTest, PlayOnAwakeWaitsForTheObjectToBecomeActive) {
    source(R"(, "clip": {"asset": "sounds/tone"})", false);
    AudioSource& s = at("/S");
    EXPECT_FALSE(s.isPlaying());
    s.game_object().set_active(true);
    EXPECT_TRUE(s.is_playing_clip("tone"));
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeNothingStartsByItself) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "playOnAwake": false)");
    advance(0.1);
    EXPECT_FALSE(at("/S").isPlaying());
}

TEST_F(AudioSourceTest, ASourceThatIsNotActiveDoesNotPlay) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "playOnAwake": false)", false);
    AudioSource& s = at("/S");
    // Both ways of starting are tried on a source that has a clip but sits on an inactive object.
    // The calls are ignored with a line in the log.
    s.Play();
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(debug_log().contains("not active and enabled"));
}

TEST_F(AudioSourceTest, ADestroyedSourceStopsAndFreesItsVoice) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "loop": true)");
    AudioSource& s = at("/S");
    // Now the source holds two sounds, its looping clip and a one-shot, and both have to go with
    // it.
    s.PlayOneShot(s.clip);
    // Copied before the destruction, because s must not be used after it. The system can be asked
    // about an old id and answers false.
    SourceId id = s.source_id();
    ASSERT_TRUE(system().is_playing(id));
    engine().world().destroy(&s.game_object());
    frames(1);
    EXPECT_FALSE(system().is_valid(id));
    EXPECT_FALSE(system().is_playing(id));
}

TEST_F(AudioSourceTest, OneShotsOverlapAndPlayDoesNotCutThem) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "playOnAwake": false)");
    AudioSource& s = at("/S");
    AudioClipRef click = load_clip(engine().resources(), "sounds/click");
    s.PlayOneShot(click);
    // 0.02 s of the 0.1 s click, so the first one is still playing when the second starts.
    frames(1, 0.02f);
    s.PlayOneShot(click);
    EXPECT_EQ(s.playing_clips(), (Names{"click", "click"}));
    s.Play();
    // The source's own clip is listed first even though it was started last; the one-shots follow.
    EXPECT_EQ(s.playing_clips(), (Names{"tone", "click", "click"}));
    // Unlike Play, Stop ends the one-shots together with the own clip.
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheOwnClipFromItsBeginning) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "playOnAwake": false)");
    AudioSource& s = at("/S");
    s.Play();
    advance(0.5);
    EXPECT_NEAR(s.play_position(), 0.5, 1e-3);
    s.Play();
    EXPECT_NEAR(s.play_position(), 0.0, 1e-9);
    // 1.1 s after the first Play, which is past the end of the 1 s clip, but 0.6 s after the
    // second.
    advance(0.6);
    EXPECT_TRUE(s.isPlaying()) << "the restart plays the whole clip again";
}

TEST_F(AudioSourceTest, FieldsWrittenAtRunTimeActOnTheVoice) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "playOnAwake": false)");
    AudioSource& s = at("/S");
    s.Play();
    s.volume = 0.25f;
    s.pitch = 2.0f;
    s.loop = true;
    // The fields are plain values that the source passes on during a frame, so the voice is looked
    // at only after one has run.
    frames(1, 0.02f);
    EXPECT_FLOAT_EQ(system().volume(s.source_id()), 0.25f);
    EXPECT_FLOAT_EQ(system().pitch(s.source_id()), 2.0f);
    // 0.6 s at pitch 2 is 1.2 s of clip, more than its length of 1 s, so the source plays on just
    // because loop was set.
    advance(0.6);
    EXPECT_TRUE(s.isPlaying()) << "looping at double speed past the clip's end";
    // The stop is visible at once, with no frame in between. The new clip does not start by
    // itself.
    s.clip = load_clip(engine().resources(), "sounds/long");
    EXPECT_FALSE(s.isPlaying()) << "a new clip stops the own clip";
    s.Play();
    EXPECT_TRUE(s.is_playing_clip("long"));
}

TEST_F(AudioSourceTest, GroupVolumesScaleEachSourceOfTheirGroup) {
    load(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": {"asset": "sounds/tone"},
            "group": "music", "volume": 0.5}]},
        {"name": "Click", "components": [{"type": "AudioSource", "clip": {"asset": "sounds/tone"},
            "volume": 0.8}]}]})");
    AudioSource& music = at("/Music");
    AudioSource& click = at("/Click");
    EXPECT_EQ(click.group, "effects") << "the default group";
    Audio& audio = Audio::of(engine());
    // Group volumes to set, then the volume expected at each voice: the source's own volume times
    // that of its group.
    struct Case {
        float music, effects;
        float heard_music, heard_click;
    };
    // With music at 0.3 the source of 0.5 is heard at 0.15, and the click of 0.8 does not change.
    // In the fourth case 2 counts as 1 and -1 as 0.
    const Case cases[] = {
        {1, 1, 0.5f, 0.8f},    {0.3f, 1, 0.15f, 0.8f}, {0.3f, 0, 0.15f, 0},  // effects muted
        {2, -1, 0.5f, 0},                                                    // clamped to 0..1
        {1, 0.5f, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        audio.set_group_volume(Audio::kMusic, c.music);
        audio.set_group_volume(Audio::kEffects, c.effects);
        frames(1, 0.02f);
        EXPECT_FLOAT_EQ(system().volume(music.source_id()), c.heard_music) << c.music;
        EXPECT_FLOAT_EQ(system().volume(click.source_id()), c.heard_click) << c.effects;
    }
    EXPECT_FLOAT_EQ(music.volume, 0.5f) << "the source's own volume is left as authored";
    // A source made while a group is turned down starts at the group's volume.
    audio.set_group_volume(Audio::kEffects, 0.25f);
    // The volume is read straight after loading, with no frame run, so a new source may not start
    // at full volume and drop later.
    load(R"({"objects": [{"name": "Late", "components": [{"type": "AudioSource",
        "clip": {"asset": "sounds/tone"}}]}]})");
    EXPECT_FLOAT_EQ(system().volume(at("/Late").source_id()), 0.25f);

    write("scenes/Bad.json", R"({"objects": [{"name": "S", "components": [
        {"type": "AudioSource", "group": "voices"}]}]})");
    std::string error;
    EXPECT_FALSE(engine().scenes().load_now("Bad", &error));
    EXPECT_NE(error.find("group must be \"effects\" or \"music\""), std::string::npos) << error;
}

TEST_F(AudioSourceTest, ClipsAreReadForOperationsCalledByName) {
    source(R"(, "playOnAwake": false)");
    AudioSource& s = at("/S");
    // Found by name and number of arguments, as a binding in a scene would find it.
    const MethodInfo* m = s.type_info().method("PlayOneShot", 1);
    ASSERT_NE(m, nullptr);
    ReadContext ctx("test");
    // The argument is an asset reference, so reading it means loading a clip, and that needs the
    // engine's resources.
    ctx.resources = &engine().resources();
    // The same shape as a clip in a scene file. The source has no clip of its own, so "click" can
    // only come from this call.
    Value arg = Value::object();
    arg.set("asset", Value("sounds/click"));
    m->invoke(&s, &arg, ctx);
    EXPECT_TRUE(ctx.ok()) << ctx.first_error();
    EXPECT_TRUE(s.is_playing_clip("click"));
}

// The same setup under another suite name, for tests of the Audio object.
class AudioBinding : public AudioSourceTest {};

TEST_F(AudioBinding, AudioIsAddedSilentOnDemandAndRegistersTheClipLoader) {
    // Setting up the fixture registers types and writes files but creates no Audio. The first call
    // to Audio::of adds it, and later calls return the same one.
    EXPECT_EQ(engine().find<Audio>(), nullptr);
    Audio& audio = Audio::of(engine());
    EXPECT_EQ(&Audio::of(engine()), &audio);
    EXPECT_EQ(audio.system().output(), AudioOutput::silent);
    EXPECT_TRUE(engine().resources().has_loader<AudioClip>());
    std::string error;
    EXPECT_NE(engine().resources().load<AudioClip>("sounds/tone", &error), nullptr) << error;
}

TEST_F(AudioBinding, GlobalPauseSilencesEverythingAndResumesWhereItWas) {
    source(R"(, "clip": {"asset": "sounds/long"}, "loop": true)");
    AudioSource& s = at("/S");
    s.PlayOneShot(load_clip(engine().resources(), "sounds/tone"));
    advance(0.4);
    Audio& audio = Audio::of(engine());
    audio.set_paused(true);
    EXPECT_TRUE(audio.is_paused());
    double held = s.play_position();
    // Longer than the 0.6 s the one-shot has left, so it would be gone if its time ran on during
    // the pause.
    advance(1.0);
    EXPECT_EQ(s.playing_clips(), (Names{"long", "tone"})) << "paused sounds still report";
    EXPECT_DOUBLE_EQ(s.play_position(), held);
    audio.set_paused(false);
    advance(0.4);
    EXPECT_NEAR(s.play_position(), held + 0.4, 1e-3);
    EXPECT_TRUE(s.is_playing_clip("tone")) << "the one-shot resumed with 0.2 s left";
    // This takes the one-shot to 1.2 s of playing time, past its end at 1 s, while the long clip
    // loops on.
    advance(0.4);
    EXPECT_EQ(s.playing_clips(), (Names{"long"}));
}

TEST_F(AudioBinding, SoundsStartedDuringThePauseWaitForTheResume) {
    source(R"(, "clip": {"asset": "sounds/tone"}, "playOnAwake": false)");
    AudioSource& s = at("/S");
    Audio::of(engine()).set_paused(true);
    s.Play();
    advance(0.5);
    EXPECT_TRUE(s.isPlaying());
    // Play is accepted during the pause and the source reports as playing, but the position does
    // not leave 0 until the resume.
    EXPECT_DOUBLE_EQ(s.play_position(), 0.0);
    Audio::of(engine()).set_paused(false);
    advance(0.5);
    EXPECT_NEAR(s.play_position(), 0.5, 1e-3);
}

TEST_F(AudioBinding, AudioRunsOnRealTimeWhenGameTimeStands) {
    source(R"(, "clip": {"asset": "sounds/tone"})");
    // Game time stands still, but the frames still bring 0.5 s of real time, and the sound follows
    // that.
    engine().time().set_time_scale(0);
    advance(0.5);
    EXPECT_NEAR(at("/S").play_position(), 0.5, 1e-3);
}

}  // namespace
}  // namespace bw::test
