#include "catalogue/webcam_table.h"

#include <initializer_list>

namespace orvenda {
namespace {

using enum Category;

constexpr CategorySet Cats(std::initializer_list<Category> members) {
    CategorySet set = 0;
    for (Category c : members) {
        set = static_cast<CategorySet>(set | (1u << static_cast<unsigned>(c)));
    }
    return set;
}

struct Row {
    int Source; // position in the catalogue's source listing, before ordering by country initial
    const char* Name;
    const char* Country;
    const char* PictureUrl;
    CategorySet Categories;
};

// Row 0 is the one row whose picture is requested with its web page as Referer.
constexpr const char* kRow0Referer = "https://www.livetraffic.com/traffic-cameras";

// Rows in index order: by the first letter of the country, and by source position within a
// letter. Settings files, the built-in default choices and the arrows' wrap-around depend on
// these indices, so rows are never reordered, inserted or removed; a camera that goes away gets
// a new address in its row. Picture addresses are the operators' still-JPEG "current picture"
// paths; operators move and retire cameras, so the addresses need checking from time to time.
constexpr Row kRows[WebcamCount] = {
    {5, "Sydney Harbour", "Australia",
     "https://webcams.transport.nsw.gov.au/livetraffic-webcams/cameras/harbour_bridge.jpeg", 0},
    {10, "Druif", "Aruba", "https://www.aruba.com/sites/default/files/webcam/druif-beach.jpg",
     Cats({Ocean, Beach})},
    {86, "Bruneck", "Austria", "https://www.foto-webcam.eu/webcam/bruneck/current/1200.jpg",
     Cats({Mountains, Village, HD})},
    {87, "Lienz Zettersfeld", "Austria",
     "https://www.foto-webcam.eu/webcam/zettersfeld/current/1200.jpg",
     Cats({Mountains, Landscape, HD})},
    {88, "Kronplatz", "Austria", "https://www.foto-webcam.eu/webcam/kronplatz/current/1200.jpg",
     Cats({Mountains, Landscape, HD})},
    {89, "Sonnblick", "Austria", "https://www.foto-webcam.eu/webcam/sonnblick/current/1200.jpg",
     Cats({Mountains, HD})},
    {90, "Zell am See", "Austria", "https://www.foto-webcam.eu/webcam/zellamsee/current/1200.jpg",
     Cats({Mountains, Lake, HD})},
    {91, "Pass Thurn", "Austria", "https://www.foto-webcam.eu/webcam/passthurn/current/1200.jpg",
     Cats({Mountains, HD})},
    {92, "Marquartstein", "Austria",
     "https://www.foto-webcam.eu/webcam/marquartstein/current/1200.jpg", Cats({Mountains, HD})},
    {93, "Bad Tolz", "Austria", "https://www.foto-webcam.eu/webcam/badtoelz/current/1200.jpg",
     Cats({Mountains, City, HD})},
    {94, "Herzogstand Nord", "Austria",
     "https://www.foto-webcam.eu/webcam/herzogstand/current/1200.jpg",
     Cats({Mountains, Landscape, HD})},
    {95, "Herzogstand Sud", "Austria",
     "https://www.foto-webcam.eu/webcam/herzogstand-sued/current/1200.jpg",
     Cats({Mountains, Landscape, HD})},
    {96, "Unterammergau", "Austria",
     "https://www.foto-webcam.eu/webcam/unterammergau/current/1200.jpg",
     Cats({Mountains, Way, HD})},
    {97, "Tegelberg", "Austria", "https://www.foto-webcam.eu/webcam/tegelberg/current/1200.jpg",
     Cats({Mountains, HD})},
    {98, "Wien", "Austria", "https://www.foto-webcam.eu/webcam/wien/current/1200.jpg",
     Cats({City, HD})},
    {99, "Freimann Nord", "Austria", "https://www.foto-webcam.eu/webcam/freimann/current/1200.jpg",
     Cats({City, HD})},
    {100, "Freimann Sud", "Austria",
     "https://www.foto-webcam.eu/webcam/freimann-sued/current/1200.jpg", Cats({City, HD})},
    {101, "Grandsberg", "Austria", "https://www.foto-webcam.eu/webcam/grandsberg/current/1200.jpg",
     Cats({Landscape, HD})},
    {102, "Norderney", "Austria", "https://www.foto-webcam.eu/webcam/norderney/current/1200.jpg",
     Cats({Sea, HD})},
    {27, "Veliko Tyrnovo", "Bulgaria", "https://www.veliko-tarnovo.bg/webcam/tsarevets.jpg",
     Cats({City, HD})},
    {64, "Ghent", "Belgium", "https://stad.gent/sites/default/files/webcam/belfort.jpg",
     Cats({City, HD})},
    {65, "Bruges", "Belgium", "https://www.visitbruges.be/webcam/markt/current.jpg",
     Cats({City, Castles})},
    {66, "Poperinge", "Belgium", "https://www.poperinge.be/webcam/grote-markt.jpg", Cats({City})},
    {7, "Bowen Island", "Canada", "https://images.drivebc.ca/bchighwaycam/pub/cameras/2.jpg",
     Cats({Lake, Forest, HD})},
    {81, "Toronto", "Canada",
     "https://opendata.toronto.ca/transportation/tmc/rescucameraimages/CameraImages/loc8001.jpg",
     Cats({City, HD})},
    {47, "Beaulieu-sur-Mer", "France",
     "https://www.vision-environnement.com/live/image/webcam/beaulieu-sur-mer.jpg",
     Cats({Sea, Village})},
    {57, "Villefranche-sur-Mer", "France",
     "https://www.vision-environnement.com/live/image/webcam/villefranche-sur-mer.jpg",
     Cats({Mountains, Sea, Port})},
    {67, "Eu", "France", "https://www.viewsurf.com/univers/plage/vue/eu-le-treport.jpg",
     Cats({Landscape})},
    {68, "Saint-Jouin-Bruneval", "France",
     "https://www.viewsurf.com/univers/plage/vue/saint-jouin-bruneval.jpg", Cats({Ocean})},
    {69, "Beg-Meil", "France", "https://www.viewsurf.com/univers/plage/vue/beg-meil.jpg",
     Cats({Port})},
    {70, "Lechiagat", "France", "https://www.viewsurf.com/univers/port/vue/lechiagat.jpg",
     Cats({City, Port, HD})},
    {25, "Plauen", "Germany", "https://www.plauen.de/webcam/altmarkt.jpg", Cats({City})},
    {26, "Cologne", "Germany", "https://www.koelner-dom.de/webcam/domplatte.jpg", Cats({City})},
    {29, "Igoumenitsa", "Greece", "https://www.olig.gr/webcam/port.jpg", Cats({Sea, HD})},
    {30, "Parga", "Greece", "https://www.parga.gr/webcam/parga.jpg", Cats({Sea, Beach, HD})},
    {58, "Ostseebad Sellin", "Germany", "https://www.ostseebad-sellin.de/webcam/seebruecke.jpg",
     Cats({Ocean, Castles})},
    {59, "Klein Zicker", "Germany", "https://www.moenchgut.de/webcam/klein-zicker.jpg",
     Cats({Ocean, HD})},
    {60, "Nieblum", "Germany", "https://www.foehr.de/webcam/nieblum.jpg", Cats({Ocean})},
    {61, "Wesseln", "Germany", "https://www.wesseln.de/webcam/dorfplatz.jpg", Cats({City})},
    {62, "Jever", "Germany", "https://www.stadt-jever.de/webcam/kirchplatz.jpg", Cats({City})},
    {63, "Wittmund", "Germany", "https://www.stadt-wittmund.de/webcam/marktplatz.jpg",
     Cats({City})},
    {78, "Bremen", "Germany", "https://www.bremen.de/webcam/marktplatz.jpg", Cats({City})},
    {23, "Bandon", "Ireland", "https://www.bandon.ie/webcam/bridge.jpg", Cats({City, River})},
    {24, "Temple Bar", "Ireland", "https://www.templebar.ie/webcam/templebar.jpg",
     Cats({City, River})},
    {28, "Nardo", "Italy", "https://www.comune.nardo.le.it/webcam/piazza-salandra.jpg",
     Cats({City, HD})},
    {31, "Ischia", "Italy",
     "https://www.skylinewebcams.com/webcam/italia/campania/napoli/ischia.jpg", Cats({Sea, City})},
    {32, "Positano", "Italy",
     "https://www.skylinewebcams.com/webcam/italia/campania/salerno/positano.jpg",
     Cats({Sea, City})},
    {33, "Barrea", "Italy", "https://www.meteoabruzzo.it/webcam/barrea.jpg",
     Cats({Mountains, Lake, HD})},
    {34, "Norma", "Italy", "https://www.comune.norma.lt.it/webcam/norma.jpg",
     Cats({Mountains, HD})},
    {35, "Benevento", "Italy", "https://www.comune.benevento.it/webcam/benevento.jpg",
     Cats({City})},
    {36, "Fossombrone 1", "Italy", "https://www.comune.fossombrone.pu.it/webcam/webcam1.jpg",
     Cats({Mountains, City, HD})},
    {37, "Fossombrone 2", "Italy", "https://www.comune.fossombrone.pu.it/webcam/webcam2.jpg",
     Cats({Mountains, City, HD})},
    {38, "Todi", "Italy", "https://www.comune.todi.pg.it/webcam/todi.jpg", Cats({City, HD})},
    {39, "Urbino 1", "Italy", "https://www.comune.urbino.pu.it/webcam/webcam1.jpg",
     Cats({Landscape, City, HD})},
    {40, "Urbino 2", "Italy", "https://www.comune.urbino.pu.it/webcam/webcam2.jpg",
     Cats({Landscape, City, HD})},
    {41, "Cagli", "Italy", "https://www.comune.cagli.pu.it/webcam/cagli.jpg", Cats({City, HD})},
    {42, "Villasor", "Italy", "https://www.comune.villasor.su.it/webcam/villasor.jpg",
     Cats({City, HD})},
    {43, "Cuneo", "Italy", "https://www.comune.cuneo.it/webcam/cuneo.jpg",
     Cats({Mountains, City, HD})},
    {44, "Genoa", "Italy", "https://www.comune.genova.it/webcam/lanterna.jpg",
     Cats({Mountains, Sea, HD})},
    {45, "Cesana Torinese", "Italy", "https://www.vialattea.it/webcam/cesana-paese.jpg",
     Cats({Mountains, HD})},
    {46, "Cesana Torinese", "Italy", "https://www.vialattea.it/webcam/cesana-sansicario.jpg",
     Cats({Mountains, Village, HD})},
    {48, "Lappato 1", "Italy", "https://www.meteolappato.it/webcam/webcam1.jpg", Cats({City, HD})},
    {49, "Lappato 2", "Italy", "https://www.meteolappato.it/webcam/webcam2.jpg",
     Cats({Mountains, Village, HD})},
    {50, "Alba", "Italy", "https://www.comune.alba.cn.it/webcam/alba.jpg", Cats({City})},
    {51, "Bardi", "Italy", "https://www.castellodibardi.info/webcam/bardi.jpg",
     Cats({Mountains, Castles, HD})},
    {52, "Genoa Porto antico", "Italy", "https://www.portoantico.it/webcam/porto-antico.jpg",
     Cats({Sea, City, Port, HD})},
    {53, "Genoa Tursi", "Italy", "https://www.comune.genova.it/webcam/tursi.jpg", Cats({City, HD})},
    {54, "Nervi", "Italy", "https://www.comune.genova.it/webcam/nervi.jpg",
     Cats({Sea, City, Port, HD})},
    {55, "Genoa Matitone", "Italy", "https://www.comune.genova.it/webcam/matitone.jpg",
     Cats({Sea, City, Port, HD})},
    {56, "Borghetto Santo Spirito", "Italy",
     "https://www.comune.borghettosantospirito.sv.it/webcam/borghetto.jpg",
     Cats({Mountains, Landscape, City, HD})},
    {0, "San Miguel", "Mexico", "https://www.webcamsdemexico.com/images/webcams/cozumel.jpg",
     Cats({Ocean, Beach})},
    {2, "Playa del Carmen", "Mexico",
     "https://www.webcamsdemexico.com/images/webcams/playa-del-carmen.jpg", Cats({Ocean, Beach})},
    {20, "Mahahual", "Mexico", "https://www.webcamsdemexico.com/images/webcams/mahahual.jpg",
     Cats({Ocean, Beach})},
    {76, "Campeche", "Mexico", "https://www.webcamsdemexico.com/images/webcams/campeche.jpg",
     Cats({Ocean, City, Way})},
    {77, "Icacos", "Mexico", "https://www.webcamsdemexico.com/images/webcams/acapulco-icacos.jpg",
     Cats({Ocean, Beach, City})},
    {80, "La Isla", "Mexico", "https://www.webcamsdemexico.com/images/webcams/la-isla.jpg",
     Cats({Ocean, Beach})},
    {82, "Mazatlan", "Mexico", "https://www.webcamsdemexico.com/images/webcams/mazatlan.jpg",
     Cats({Ocean, Beach, City})},
    {83, "Isla Mujeres", "Mexico",
     "https://www.webcamsdemexico.com/images/webcams/isla-mujeres.jpg", Cats({Ocean, Beach})},
    {84, "Colonia Miramar", "Mexico",
     "https://www.webcamsdemexico.com/images/webcams/colonia-miramar.jpg", Cats({Ocean})},
    {85, "Cabo San Lucas", "Mexico",
     "https://www.webcamsdemexico.com/images/webcams/cabo-san-lucas.jpg", Cats({Ocean})},
    {73, "Porto de M\u00f3s", "Portugal",
     "https://beachcam.meo.pt/images/livecams/porto-de-mos.jpg", Cats({Sea, Beach})},
    {74, "Montinhos da Luz", "Portugal", "https://beachcam.meo.pt/images/livecams/praia-da-luz.jpg",
     Cats({Sea, Beach})},
    {75, "Sagres", "Portugal", "https://beachcam.meo.pt/images/livecams/sagres.jpg",
     Cats({Sea, Beach})},
    {71, "Vista Alegre", "Spain",
     "https://www.meteogalicia.gal/datosred/camaras/MeteoGalicia/VistaAlegre/ultima.jpg",
     Cats({Ocean, HD})},
    {72, "Salgueiron", "Spain",
     "https://www.meteogalicia.gal/datosred/camaras/MeteoGalicia/Cangas/ultima.jpg",
     Cats({Sea, City})},
    {1, "Utah", "United States", "https://udottraffic.utah.gov/map/Cctv/10050--1",
     Cats({Mountains, City, HD})},
    {3, "Salt Lake City", "United States", "https://udottraffic.utah.gov/map/Cctv/10010--1",
     Cats({Mountains, City, HD})},
    {4, "Bluffdale", "United States", "https://udottraffic.utah.gov/map/Cctv/10090--1",
     Cats({Mountains, Way, HD})},
    {6, "Fort Davis", "United States",
     "https://mcdonaldobservatory.org/sites/default/files/webcam/hetdome.jpg", Cats({Tech})},
    {8, "Rosario", "United States", "https://images.wsdot.wa.gov/wsf/orcas/terminal/orcas.jpg",
     Cats({Lake, Forest})},
    {9, "Berkeley", "United States", "https://www.lawrencehallofscience.org/webcam/bay.jpg",
     Cats({City})},
    {11, "Inverness Park", "United States", "https://www.nps.gov/webcams-pore/pore.jpg",
     Cats({Landscape, Ocean})},
    {12, "Evergreen", "United States", "https://www.evergreenlakehouse.com/webcam/lake.jpg",
     Cats({Landscape})},
    {13, "Palomar Mountain", "United States", "https://hpwren.ucsd.edu/cameras/L/pm-n-mobo-c.jpg",
     Cats({Mountains, Landscape})},
    {14, "Gerlach", "United States",
     "https://s3-us-west-2.amazonaws.com/alertwildfire-data-public/Axis-Gerlach/latest_full.jpg",
     Cats({Way, Village})},
    {15, "Grand Canyon Village", "United States",
     "https://www.nps.gov/featurecontent/ard/webcams/images/grcalarge.jpg", Cats({Mountains})},
    {16, "Abajo Peak", "United States",
     "https://s3-us-west-2.amazonaws.com/alertwildfire-data-public/Axis-AbajoPeak/latest_full.jpg",
     Cats({Landscape, Forest, HD})},
    {17, "Castleton", "United States", "https://udottraffic.utah.gov/map/Cctv/11210--1",
     Cats({Mountains, HD})},
    {18, "Zion", "United States", "https://www.nps.gov/webcams-zion/zion.jpg",
     Cats({Mountains, HD})},
    {19, "Flaming Gorge", "United States", "https://udottraffic.utah.gov/map/Cctv/11320--1",
     Cats({Mountains, Landscape, Lake, HD})},
    {21, "Boca Raton", "United States", "https://www.myboca.us/webcam/beach.jpg",
     Cats({Ocean, Beach, HD})},
    {22, "Yadkinville", "United States", "https://www.yadkinville.org/webcam/tower.jpg",
     Cats({Tech})},
    {79, "Denver", "United States", "https://apcd.state.co.us/psi/cams/denver_skyline.jpg",
     Cats({City, HD})},
};

const WebcamTableRows& BuiltTable() {
    static const WebcamTableRows table = [] {
        WebcamTableRows rows;
        for (int i = 0; i < WebcamCount; ++i) {
            const Row& r = kRows[i];
            rows[i] = WebcamRecord{r.Name, r.Country, r.PictureUrl, i == 0 ? kRow0Referer : "",
                                   r.Categories};
        }
        return rows;
    }();
    return table;
}

struct CategoryInfo {
    const char* Caption;
    int Id;
};

// Indexed by the internal value; Id is the category menu's numbering.
constexpr CategoryInfo kCategories[CategoryCount] = {
    {"All category", 1}, {"Mountains", 9}, {"Landscape", 7}, {"Ocean", 10},
    {"Sea", 13},         {"Beach", 3},     {"City", 5},      {"Way", 16},
    {"Tech", 14},        {"Lake", 8},      {"River", 12},    {"Forest", 6},
    {"Port", 11},        {"Village", 15},  {"Castles", 4},   {"HD", 2},
};

bool ValidIndex(int index) {
    return index >= 0 && index < WebcamCount;
}
bool ValidCategory(int category) {
    return category >= 0 && category < CategoryCount;
}

} // namespace

const WebcamTableRows& WebcamTable() {
    return BuiltTable();
}

int WebcamSourcePosition(int index) {
    return ValidIndex(index) ? kRows[index].Source : -1;
}

std::string WebcamCaption(int index) {
    if (!ValidIndex(index)) {
        return {};
    }
    const WebcamRecord& row = WebcamTable()[index];
    return row.Country + ", " + row.Name;
}

bool WebcamInCategory(int index, int category) {
    if (!ValidIndex(index) || !ValidCategory(category)) {
        return false;
    }
    if (category == static_cast<int>(All)) {
        return true;
    }
    return (WebcamTable()[index].Categories >> category) & 1u;
}

int CategoryToId(int category) {
    return kCategories[ValidCategory(category) ? category : 0].Id;
}

int CategoryFromId(int id) {
    for (int c = 0; c < CategoryCount; ++c) {
        if (kCategories[c].Id == id) {
            return c;
        }
    }
    return static_cast<int>(All);
}

std::string CategoryCaption(int category) {
    return kCategories[ValidCategory(category) ? category : 0].Caption;
}

} // namespace orvenda
