-- Header constants of the Unibanco and Banco Real remittances (CODI to NUSE
-- make up the Unibanco header record, in that order, at their widths; the
-- row's AGEN is the account) and of the Banco do Brasil remittance (HEACODI
-- to HEABRAN, the Banco do Brasil header line). A row belongs to the Banco
-- do Brasil set when HEACODI is filled.
CREATE TABLE HEADER (
  CODI            VARCHAR(1),
  CORE            VARCHAR(1),
  LIRE            VARCHAR(7),
  COSE            VARCHAR(2),
  LISE            VARCHAR(15),
  AGEN            VARCHAR(11),
  GRUP            VARCHAR(4),
  FORM            VARCHAR(1),
  CRIT            VARCHAR(1),
  POST            VARCHAR(1),
  NGRU            VARCHAR(7),
  BAN1            VARCHAR(43),
  DARE            VARCHAR(6),
  DENS            VARCHAR(5),
  LIDE            VARCHAR(3),
  BAN2            VARCHAR(116),
  BAN3            VARCHAR(167),
  VERA            VARCHAR(3),
  NUSE            VARCHAR(6),
  HEA_BANCO       VARCHAR(25),
  HEA_CLAVALMAT   VARCHAR(1),
  HEASER1         VARCHAR(2),
  HEASER2         VARCHAR(2),
  HEASER3         VARCHAR(2),
  HEASER4         VARCHAR(2),
  HEASER5         VARCHAR(2),
  HEASER6         VARCHAR(2),
  HEASER7         VARCHAR(2),
  HEASER8         VARCHAR(2),
  HEASER9         VARCHAR(2),
  HEASER10        VARCHAR(2),
  HEASER11        VARCHAR(2),
  HEASER12        VARCHAR(2),
  HEASER13        VARCHAR(2),
  HEASER14        VARCHAR(2),
  HEASER15        VARCHAR(2),
  HEASER16        VARCHAR(2),
  HEASER17        VARCHAR(2),
  HEASER18        VARCHAR(2),
  HEASER19        VARCHAR(2),
  HEASER20        VARCHAR(2),
  HEASER21        VARCHAR(2),
  HEASER22        VARCHAR(2),
  HEASER23        VARCHAR(2),
  HEASER24        VARCHAR(2),
  HEASER25        VARCHAR(2),
  HEASER26        VARCHAR(2),
  HEASER27        VARCHAR(2),
  HEASER28        VARCHAR(2),
  HEASER29        VARCHAR(2),
  HEASER30        VARCHAR(2),
  HEACODI         VARCHAR(2),
  HEAPREF         VARCHAR(5),
  HEACONT         VARCHAR(10),
  HEACART         VARCHAR(3),
  HEAVARI         VARCHAR(3),
  HEACONV         VARCHAR(6),
  HEANOME         VARCHAR(45),
  HEASICE         VARCHAR(10),
  HEAFORM         VARCHAR(2),
  HEAENDE         VARCHAR(60),
  HEACEP          VARCHAR(8),
  HEAPRAC         VARCHAR(20),
  HEASEQU         VARCHAR(7),
  HEAINDI         VARCHAR(1),
  HEAESPA         VARCHAR(4),
  HEAIDAR         VARCHAR(8),
  HEABRAN         VARCHAR(56)
);

CREATE INDEX IX_HEADER_AGEN ON HEADER (AGEN);

-- Trailer constants in the Unibanco set (AGEN ties a row to the header row
-- of the same account) and the Banco do Brasil set (the trailer of the last
-- Banco do Brasil remittance).
ALTER TABLE TRAILLER
  ADD CODI     VARCHAR(1),
  ADD BAN1     VARCHAR(25),
  ADD AGEN     VARCHAR(11),
  ADD BAN2     VARCHAR(200),
  ADD BAN3     VARCHAR(134),
  ADD NURE     VARCHAR(6),
  ADD TOTI     VARCHAR(17),
  ADD NUSE     VARCHAR(6),
  ADD TRLCODI  VARCHAR(2),
  ADD TRLQTDE  VARCHAR(15),
  ADD TRLESPA  VARCHAR(233);

CREATE INDEX IX_TRAILLER_AGEN ON TRAILLER (AGEN);

-- Banco do Brasil type-2 record: the four instruction lines of every slip.
CREATE TABLE RESTIP2 (
  RE2CODI  VARCHAR(2),
  RE2FON1  VARCHAR(1),
  RE2FON2  VARCHAR(1),
  RE2FON3  VARCHAR(1),
  RE2FON4  VARCHAR(1),
  RE2INS1  VARCHAR(60),
  RE2INS2  VARCHAR(60),
  RE2INS3  VARCHAR(60),
  RE2INS4  VARCHAR(60),
  RE2ESPA  VARCHAR(4)
);

-- Banco do Brasil agreement: CAPCONVE starts every nosso número.
CREATE TABLE XOVDCAP (
  CAPNUMUNI  VARCHAR(2),
  CAPCODCE   VARCHAR(9),
  CAPPREAG   VARCHAR(5),
  CAPCONVE   VARCHAR(6),
  CAPCARTE   VARCHAR(2),
  CAPDIRET   VARCHAR(8),
  CAPDRIVE   VARCHAR(1)
);

-- Payers other than the parents, per unit and responsible code; filled
-- outside the program.
CREATE TABLE XOVDTER (
  TERNUMUNI  VARCHAR(2) NOT NULL,
  TERNUMCOD  VARCHAR(5) NOT NULL,
  TERNOMTER  VARCHAR(60),
  TERDESEND  VARCHAR(60),
  TERCOMPLE  VARCHAR(30),
  TERDESBAI  VARCHAR(40),
  TERDESCID  VARCHAR(40),
  TERDESUFE  VARCHAR(2),
  TERNUMCEP  VARCHAR(9),
  CONSTRAINT PK_XOVDTER PRIMARY KEY (TERNUMUNI, TERNUMCOD)
);
