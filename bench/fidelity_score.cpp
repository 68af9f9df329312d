// How well a rendered text shows a picture, for the fidelity benchmark
// (fidelity.py):
//   fidelity_score PICTURE.ppm RENDER.pgm CELL_WIDTH CELL_HEIGHT
// The picture in colour, compared as its luma (BT.709 weights of the coded
// values), and the render in grey, both 8 bits, of the same size, the render
// already scaled to the picture's. Prints two figures: the mean SSIM of the two after a
// Gaussian blur of half a cell (sigma half a cell's width across and half
// its height down), over windows of one cell's size, and the correlation
// of the cells' mean greys.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kArguments = 5;
constexpr int kMaxGrey = 255;
constexpr int kMaxSide = 1 << 14;
constexpr double kSsimK1 = 0.01;
constexpr double kSsimK2 = 0.03;
constexpr double kSigmasReached = 3.0; // the blur's kernel reaches this many sigmas
constexpr double kRedLuma = 0.2126;
constexpr double kGreenLuma = 0.7152;
constexpr double kBlueLuma = 0.0722;
constexpr int kRgb = 3;

struct Grey {
    int width = 0;
    int height = 0;
    std::vector<double> v;
    double At(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
};

// A binary PGM (P5) or PPM (P6, as luma) of 8 bits, every field checked
// before the pixels are read.
Grey ReadPicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Grey g;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    if (!in || (magic != "P5" && magic != "P6") || maxValue != kMaxGrey || g.width < 1 || g.height < 1 || g.width > kMaxSide ||
        g.height > kMaxSide)
        throw std::runtime_error(path + ": not an 8-bit binary PGM of a sensible size");
    in.get();
    const std::size_t channels = magic == "P6" ? kRgb : 1;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(g.width) * g.height * channels);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error(path + ": ends before its pixels do");
    if (channels == 1) {
        g.v.assign(bytes.begin(), bytes.end());
        return g;
    }
    for (std::size_t i = 0; i < bytes.size(); i += kRgb)
        g.v.push_back(kRedLuma * bytes[i] + kGreenLuma * bytes[i + 1] + kBlueLuma * bytes[i + 2]);
    return g;
}

std::vector<double> Kernel(double sigma)
{
    const int radius = static_cast<int>(std::ceil(kSigmasReached * sigma));
    std::vector<double> k(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i)
        total += k[static_cast<std::size_t>(i + radius)] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& w : k)
        w /= total;
    return k;
}

// Separable Gaussian, edges repeated.
Grey Blur(const Grey& in, double sigmaX, double sigmaY)
{
    const std::vector<double> kx = Kernel(sigmaX);
    const std::vector<double> ky = Kernel(sigmaY);
    const int rx = static_cast<int>(kx.size() / 2);
    const int ry = static_cast<int>(ky.size() / 2);
    Grey across = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double s = 0;
            for (int i = -rx; i <= rx; ++i)
                s += kx[static_cast<std::size_t>(i + rx)] * in.At(std::clamp(x + i, 0, in.width - 1), y);
            across.v[static_cast<std::size_t>(y) * in.width + x] = s;
        }
    Grey out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double s = 0;
            for (int i = -ry; i <= ry; ++i)
                s += ky[static_cast<std::size_t>(i + ry)] * across.At(x, std::clamp(y + i, 0, in.height - 1));
            out.v[static_cast<std::size_t>(y) * in.width + x] = s;
        }
    return out;
}

// Mean SSIM over every window of w x h pixels that lies inside.
double Ssim(const Grey& a, const Grey& b, int w, int h)
{
    const double c1 = (kSsimK1 * kMaxGrey) * (kSsimK1 * kMaxGrey);
    const double c2 = (kSsimK2 * kMaxGrey) * (kSsimK2 * kMaxGrey);
    const double n = static_cast<double>(w) * h;
    double total = 0;
    long windows = 0;
    for (int y0 = 0; y0 + h <= a.height; ++y0)
        for (int x0 = 0; x0 + w <= a.width; ++x0) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) {
                    const double p = a.At(x, y), q = b.At(x, y);
                    sa += p;
                    sb += q;
                    saa += p * p;
                    sbb += q * q;
                    sab += p * q;
                }
            const double ma = sa / n, mb = sb / n;
            const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
            total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return windows > 0 ? total / static_cast<double>(windows) : 0;
}

std::vector<double> CellMeans(const Grey& g, int w, int h)
{
    std::vector<double> means;
    for (int y0 = 0; y0 + h <= g.height; y0 += h)
        for (int x0 = 0; x0 + w <= g.width; x0 += w) {
            double s = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    s += g.At(x, y);
            means.push_back(s / (static_cast<double>(w) * h));
        }
    return means;
}

// Pearson's correlation; 0 when either side is flat.
double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double cov = 0, va = 0, vb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        cov += (a[i] - ma) * (b[i] - mb);
        va += (a[i] - ma) * (a[i] - ma);
        vb += (b[i] - mb) * (b[i] - mb);
    }
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != kArguments) {
        std::cerr << "usage: fidelity_score PICTURE.ppm RENDER.pgm CELL_WIDTH CELL_HEIGHT\n";
        return 2;
    }
    try {
        const Grey picture = ReadPicture(argv[1]);
        const Grey render = ReadPicture(argv[2]);
        const int w = std::stoi(argv[3]);
        const int h = std::stoi(argv[4]);
        if (picture.width != render.width || picture.height != render.height || w < 1 || h < 1)
            throw std::runtime_error("the pictures differ in size, or the cell is empty");
        const double half = 0.5;
        const Grey a = Blur(picture, half * w, half * h);
        const Grey b = Blur(render, half * w, half * h);
        std::printf("%.4f %.4f\n", Ssim(a, b, w, h), Correlation(CellMeans(picture, w, h), CellMeans(render, w, h)));
    } catch (const std::exception& e) {
        std::cerr << "fidelity_score: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
