// Small geometry objects of float values, read through virtual accessors: the float forms
// of the CTexture and CSprite drawing operations take them. A float quad is an array of
// four CFloatPoint, one after another. Value objects: not listed, not reference counted.
#pragma once

class CFloatRect {
public:
    CFloatRect() = default;
    CFloatRect(float left, float top, float right, float bottom)
        : left_(left), top_(top), right_(right), bottom_(bottom) {}
    virtual ~CFloatRect() = default;

    virtual void Set(float left, float top, float right, float bottom) {
        left_ = left;
        top_ = top;
        right_ = right;
        bottom_ = bottom;
    }
    virtual float GetLeft() const { return left_; }
    virtual float GetTop() const { return top_; }
    virtual float GetRight() const { return right_; }
    virtual float GetBottom() const { return bottom_; }

private:
    float left_ = 0.0f;
    float top_ = 0.0f;
    float right_ = 0.0f;
    float bottom_ = 0.0f;
};

class CFloatPoint {
public:
    CFloatPoint() = default;
    CFloatPoint(float x, float y) : x_(x), y_(y) {}
    virtual ~CFloatPoint() = default;

    virtual float GetX() const { return x_; }
    virtual float GetY() const { return y_; }

    void Set(float x, float y) {
        x_ = x;
        y_ = y;
    }

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
};
