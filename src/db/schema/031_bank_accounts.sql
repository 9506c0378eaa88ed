-- Bank accounts of the school; CTC_REMSEQ is the number of the account's
-- last Bradesco remittance.
CREATE TABLE XOVDCTC (
  CTC_CHAVE                  INTEGER NOT NULL,
  CTC_BANCO                  VARCHAR(3),
  CTC_BANDESCR               VARCHAR(40),
  CTC_AGCEDENTE              VARCHAR(10),
  CTC_DACAGENCIA             VARCHAR(1),
  CTC_CEDENTE                VARCHAR(15),
  CTC_CODCEDENTE             VARCHAR(20),
  CTC_NOMEC                  VARCHAR(60),
  CTC_CPFCNPJ                VARCHAR(20),
  CTC_REMSEQ                 INTEGER,
  CTC_INICIONOSSONUM         VARCHAR(20),
  CTC_FIMNOSSONUM            VARCHAR(20),
  CTC_PROXNOSSONUM           VARCHAR(20),
  CTC_LAYRETORNO             VARCHAR(40),
  CTC_LAYBOLIMPRESS          VARCHAR(40),
  CTC_LAYREMESSA             VARCHAR(40),
  CTC_TIPODOC                VARCHAR(10),
  CTC_ACEITE                 VARCHAR(1),
  CTC_ENDEMAILCEDENTE        VARCHAR(100),
  CTC_URLIMGBOLETOEMAIL      VARCHAR(200),
  CTC_URLLOGOTPBOLETO        VARCHAR(200),
  CTC_CAMLOGOTIPOBOLETOIMPR  VARCHAR(200),
  CTC_IDENTIFICCEDENTEBOLET  VARCHAR(200),
  CTC_IDENTIFICEDENTEBOL_1   VARCHAR(200),
  CTC_VALORDOC               DOUBLE PRECISION,
  CTC_CALCJURMUL             VARCHAR(1),
  CTC_NUMSEQ                 INTEGER,
  CONSTRAINT PK_XOVDCTC PRIMARY KEY (CTC_CHAVE)
);

-- Constants of the header record of an account's CNAB 400 remittance; one
-- row per account. CODEMP runs agency, agency digit, account and account
-- digit together.
CREATE TABLE XOVDHEAD (
  CHAVE_CTC  INTEGER NOT NULL,
  CODREG     VARCHAR(1),
  CODREM     VARCHAR(1),
  LITREM     VARCHAR(7),
  CODSER     VARCHAR(2),
  LITSER     VARCHAR(15),
  CODEMP     VARCHAR(30),
  BRANC1     VARCHAR(100),
  NOMEMP     VARCHAR(60),
  CODBAN     VARCHAR(3),
  NOMBAN     VARCHAR(15),
  DATGRA     VARCHAR(6),
  BRANC2     VARCHAR(100),
  BRANC3     VARCHAR(300),
  NUMSE      VARCHAR(6),
  CARTEIRA   VARCHAR(3),
  CONSTRAINT PK_XOVDHEAD PRIMARY KEY (CHAVE_CTC)
);

-- Trailer constants of the remittances, in the account column set (the row
-- of an account has its CHAVE_CTC and the header's CODEMP). Other banks'
-- column sets of this table are added by their own steps, so no column is
-- required here.
CREATE TABLE TRAILLER (
  CHAVE_CTC  INTEGER,
  CODREG     VARCHAR(1),
  CODEMP     VARCHAR(30),
  BRANC1     VARCHAR(100),
  BRANC2     VARCHAR(300),
  NUMSE      VARCHAR(6)
);

CREATE INDEX IX_TRAILLER_CHAVE ON TRAILLER (CHAVE_CTC);
