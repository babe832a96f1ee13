#pragma once
// A component of the demo's size (465 x 321) on the offscreen platform, with helpers to build
// documents quickly.

#include <gtest/gtest.h>

#include <memory>

#include "TestServices.h"
#include "document/VeVAV.h"

namespace vevav::test {

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRecorder();
        Doc = std::make_unique<TVeVAV>();
        Doc->SetBounds(40, 89, 465, 321);
    }

    // A rectangle from (x, y) with the given size in control pixels; returns its identifier.
    int32_t AddRect(float x, float y, float w = 20, float h = 10, const QString& name = {})
    {
        return Doc->AddShapeByCode(Doc.get(), TDrawTool::SpRectangle, name,
                                   {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, 0, {});
    }

    std::unique_ptr<TVeVAV> Doc;
};

} // namespace vevav::test
