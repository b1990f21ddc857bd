#version 440
// A white glow around a rounded box: the box grown by `spread`, blurred with a
// Gaussian of deviation `sigma`. The blur of an edge is the normal
// distribution function of the distance to it.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;
    vec2 boxSize;
    float radius;
    float spread;
    float sigma;
    float strength;
};

// Abramowitz and Stegun 7.1.26, error below 1.5e-7.
float erfApprox(float x)
{
    float s = sign(x);
    float a = abs(x);
    float t = 1.0 / (1.0 + 0.3275911 * a);
    float y = 1.0 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t
                     - 0.284496736) * t + 0.254829592) * t * exp(-a * a);
    return s * y;
}

void main()
{
    vec2 halfBox = boxSize * 0.5 + vec2(spread);
    float r = min(radius + spread, min(halfBox.x, halfBox.y));
    vec2 q = abs(qt_TexCoord0 * itemSize - itemSize * 0.5) - (halfBox - vec2(r));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float alpha = 0.5 - 0.5 * erfApprox(distance / (max(sigma, 0.001) * 1.41421356));
    fragColor = vec4(1.0) * (alpha * strength * qt_Opacity);
}
