// The fake face of the tests: fixed metrics, glyphs set by the test.

#include <memory>
#include <utility>

#include "gdi/gdi_testing.h"

namespace gdi_testing {
namespace {

// Stands in for real fonts in tests by serving glyphs and metrics from one shared state.
// Constructing a FakeFace installs a factory that records each font request and answers it with a
// FakeSource, or with null when the state refuses fonts; destroying it resets the factory. The
// factory and the sources share ownership of the state, so a font made earlier still works after
// the FakeFace is gone.
class FakeSource final : public gdi_internal::GlyphSource {
public:
    explicit FakeSource(std::shared_ptr<FakeFace::State> state) : state_(std::move(state)) {}

    gdi_internal::FaceMetrics Metrics() const override { return state_->metrics; }

    bool Render(char32_t codePoint, gdi_internal::Rendering rendering,
                gdi_internal::RenderedGlyph* glyph) override {
        state_->asked.push_back(codePoint);
        const auto found = state_->glyphs.find(codePoint);
        *glyph = found != state_->glyphs.end() ? found->second : state_->defaultGlyph;
        if (rendering == gdi_internal::Rendering::Mono) {
            // Only the caller's copy is reduced to two levels, 127 becoming 0 and 128 becoming
            // 255; the stored glyph keeps its grays.
            for (std::uint8_t& value : glyph->coverage) {
                value = value >= 128 ? 255 : 0;
            }
        }
        return true;
    }

private:
    std::shared_ptr<FakeFace::State> state_;
};

} // namespace

gdi_internal::RenderedGlyph SolidGlyph(int width, int height, int left, int top, int advance,
                                       int coverage) {
    gdi_internal::RenderedGlyph glyph;
    glyph.width = width;
    glyph.height = height;
    glyph.left = left;
    glyph.top = top;
    glyph.advance = advance;
    glyph.coverage.assign(static_cast<std::size_t>(width) * height,
                          static_cast<std::uint8_t>(coverage));
    return glyph;
}

FakeFace::FakeFace() : state_(std::make_shared<State>()) {
    state_->metrics.ascent = 13;
    state_->metrics.descent = 3;
    state_->metrics.averageWidth = 8;
    state_->metrics.maximumWidth = 16;
    // Ten rows with the top at 10 end exactly on the baseline, inside the ascent of 13, so the
    // cell cut in Font leaves this glyph whole.
    state_->defaultGlyph = SolidGlyph(6, 10, 1, 10, 8);
    SetGlyphSourceFactory([state = state_](const gdi_internal::FontRequest& request)
                              -> std::unique_ptr<gdi_internal::GlyphSource> {
        state->requests.push_back(request);
        if (state->refuseFonts) {
            return nullptr;
        }
        return std::make_unique<FakeSource>(state);
    });
}

FakeFace::~FakeFace() {
    SetGlyphSourceFactory(nullptr);
}

} // namespace gdi_testing
