// Frames per second of the renderer at 1280 x 720: 2,000 lit primitives and 50 UI elements.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace {

struct Device {
    std::unique_ptr<bw::Window> window;
    std::unique_ptr<bw::Renderer> renderer;
    std::unique_ptr<bw::Font> font;
    std::string error;

    Device() {
        bw::WindowDef def;
        def.title = "render bench";
        def.width = 1280;
        def.height = 720;
        def.vsync = false;
        def.resizable = false;
        window = bw::Window::create(def, &error);
        // BW_BENCH_MERGED=1 draws batches of small meshes merged instead of instanced;
        // BW_BENCH_SHADOW_MAP=N sets the shadow map's size.
        bw::RendererDef rdef;
        const char* merged = std::getenv("BW_BENCH_MERGED");
        rdef.merge_batches = merged && *merged == '1';
        if (const char* size = std::getenv("BW_BENCH_SHADOW_MAP"); size && *size)
            rdef.shadow_map_size = std::atoi(size);
        if (window) renderer = bw::Renderer::create(*window, &error, rdef);
        if (renderer) font = bw::Font::load(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", &error);
        if (renderer && font)
            std::fprintf(stderr, "render bench: %s, %s\n", window->video_driver().c_str(),
                         renderer->device_info().c_str());
    }
};

Device& device() {
    static Device d;
    return d;
}

// A 50 x 40 yard of cubes, cylinders and spheres on a ground plane, seen from above at 40°.
bw::SceneFrame yard(bw::Renderer& r, bool shadows) {
    bw::SceneFrame f;
    f.camera.position = {0, 28, -34};
    f.camera.rotation = bw::Quat::from_euler({40, 0, 0});
    f.light.shadows = shadows;
    f.light.shadow_distance = 80;
    const bw::Primitive shapes[] = {bw::Primitive::Cube, bw::Primitive::Cylinder,
                                    bw::Primitive::Sphere};
    f.items.push_back(
        {r.primitive(bw::Primitive::Plane), bw::Mat4::scaling({8, 1, 8}), {0.5f, 0.6f, 0.4f, 1}});
    for (int i = 0; i < 2000; ++i) {
        int x = i % 50, z = i / 50;
        bw::DrawItem it;
        it.mesh = r.primitive(shapes[i % 3]);
        float s = i % 3 == 1 ? 0.5f : 1.0f;  // cylinders are 2 m tall
        it.model = bw::Mat4::trs(
            {(static_cast<float>(x) - 24.5f) * 1.6f, 0.5f, (static_cast<float>(z) - 19.5f) * 1.6f},
            bw::Quat::from_euler({0, static_cast<float>(i * 7 % 90), 0}), {1, s, 1});
        it.color = {0.3f + 0.7f * static_cast<float>(x) / 50, 0.4f,
                    0.3f + 0.7f * static_cast<float>(z) / 40, 1};
        f.items.push_back(it);
    }
    return f;
}

// 25 panels with a label each, as a busy HUD would have.
void hud(bw::UiDrawList& list, const bw::Font& font) {
    list.clear();
    for (int i = 0; i < 25; ++i) {
        bw::Rect r{20.0f + static_cast<float>(i % 5) * 250, 20.0f + static_cast<float>(i / 5) * 130,
                   220, 60};
        bw::UiImage im;
        im.rect = r;
        im.color = {0, 0, 0, 0.5f};
        im.fill = i % 2 ? bw::ImageFill::Radial360 : bw::ImageFill::None;
        im.fill_amount = 0.7f;
        list.image(im);
        list.text({&font, "Score 12345\nLevel 7", r, 22, bw::Color::white(), bw::HAlign::Center,
                   bw::VAlign::Middle});
    }
}

// `moving`: every item shifts a little each frame, so nothing drawn can be reused as it was.
// Argument 1 waits for each frame to be drawn before the next starts (glFinish after
// present); 0 submits frames as the game loop does, so the driver draws one frame while the
// next is built, and waits only every 30th frame so that the queued work is counted.
void run_frames(benchmark::State& state, bool shadows, bool ui, bool moving = false) {
    Device& d = device();
    if (!d.renderer || !d.font) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    bw::SceneFrame frame = yard(*d.renderer, shadows);
    bw::UiDrawList list;
    const bool finish_each = state.range(0) != 0;
    int n = 0, frames = 0;
    for (auto _ : state) {
        d.window->poll_events();
        if (moving) {
            const float dx = (n++ % 2 ? 0.01f : -0.01f);
            for (bw::DrawItem& it : frame.items)
                it.model.m[3][0] += dx;
        }
        d.renderer->begin_frame();
        d.renderer->draw_scene(frame);
        if (ui) {
            hud(list, *d.font);
            d.renderer->draw_ui(list);
        }
        d.window->present();
        if (finish_each || ++frames % 30 == 0) d.renderer->finish();
    }
    d.renderer->finish();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = d.renderer->stats().draw_calls;
    state.counters["triangles"] = static_cast<double>(d.renderer->stats().triangles);
}

void BM_Yard2000ShadowsAndHud(benchmark::State& s) {
    run_frames(s, true, true);
}
void BM_Yard2000Hud(benchmark::State& s) {
    run_frames(s, false, true);
}
void BM_Yard2000Shadows(benchmark::State& s) {
    run_frames(s, true, false);
}

void BM_Yard2000HudMoving(benchmark::State& s) {
    run_frames(s, false, true, true);
}
void BM_Yard2000ShadowsAndHudMoving(benchmark::State& s) {
    run_frames(s, true, true, true);
}

void BM_HudLayoutOnly(benchmark::State& state) {
    std::string error;
    auto font = bw::Font::load(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", &error);
    if (!font) {
        state.SkipWithError(error.c_str());
        return;
    }
    bw::UiDrawList list;
    for (auto _ : state) {
        hud(list, *font);
        benchmark::DoNotOptimize(list.vertices().data());
    }
}

BENCHMARK(BM_Yard2000ShadowsAndHud)
    ->ArgName("finish_each")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_Yard2000Hud)
    ->ArgName("finish_each")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_Yard2000Shadows)
    ->ArgName("finish_each")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_Yard2000HudMoving)
    ->ArgName("finish_each")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_Yard2000ShadowsAndHudMoving)
    ->ArgName("finish_each")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_HudLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
